/*
 * Builds the script texts that the app runs in the lobby page. Values that come from outside pass
 * through Escape before they are set between single quotes, so a quote or a line break in them
 * cannot end the string literal. Each result also says what may be traced and whether the call is
 * bound to the local origin. Raw is the exception: it takes a finished script and changes nothing
 * in it.
 */
#include "lobby/PageScript.h"

namespace {

// The key is not escaped, so it must be a fixed name without quotes or backslashes. `printable`
// settles two things at once: a value kept out of the trace also marks the call as carrying
// credentials.
PageScript SetDataInStore(const std::string& key, const std::string& value, bool printable) {
    PageScript call;
    call.name = "_setDataInStore";
    call.script = "_setDataInStore( '" + key + "', '" + PageScript::Escape(value) + "' )";
    call.printableArgs.push_back(key);
    if (printable) {
        call.printableArgs.push_back(value);
    }
    call.carriesCredentials = !printable;
    return call;
}

PageScript NoArguments(const std::string& name) {
    // The braces fill the fields in the order they are declared. Swapping `name` and `script` in
    // the struct would still compile, but the bare name would be run.
    return {name, name + "()", {}, false};
}

}  // namespace

PageScript PageScript::SetApkVersion(const std::string& versionJson) {
    return SetDataInStore("ApkVersion", versionJson, true);
}

PageScript PageScript::SetAuthToken(const std::string& tokenJson) {
    return SetDataInStore("authToken", tokenJson, false);
}

PageScript PageScript::SetUserDetails(const std::string& userJson) {
    return SetDataInStore("userDetails", userJson, false);
}

PageScript PageScript::NavigateToDashboard(const std::string& userJson) {
    return {"navigateToDashboard", "navigateToDashboard( '" + Escape(userJson) + "' )", {}, true};
}

PageScript PageScript::ClearDataFromStore() {
    return NoArguments("_clearDataFromStore");
}

PageScript PageScript::RefreshPageAfterLogout() {
    return NoArguments("refreshPageAfterLogout");
}

PageScript PageScript::OpenPaymentStatusPage(const std::string& paymentReference) {
    return {"openPaymentStatusPage",
            "openPaymentStatusPage('" + Escape(paymentReference) + "')",
            {paymentReference},
            false};
}

PageScript PageScript::SubmitOtp(const std::string& code) {
    return {"submitOTP", "submitOTP('" + Escape(code) + "')", {}, true};
}

PageScript PageScript::GetWalletDetails() {
    return NoArguments("_getWalletDetails");
}

PageScript PageScript::OnBackPressed() {
    return NoArguments("onBackPressed");
}

PageScript PageScript::ShowGameHistory(const std::string& gamesJson) {
    return {"showGameHistory", "showGameHistory( '" + Escape(gamesJson) + "' )", {}, true};
}

PageScript PageScript::OnLocationReceived(const std::string& locationJson) {
    return {"onLocationReceived", "onLocationReceived('" + Escape(locationJson) + "')", {}, true};
}

PageScript PageScript::Raw(const std::string& script) {
    // Without a '(' find returns npos, and substr then takes the whole text as the name. "show(1)"
    // gives "show".
    return {script.substr(0, script.find('(')), script, {}, false};
}

std::string PageScript::Escape(std::string_view value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(value.size() + 8);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20 in
        // the control character test.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                continue;
            case '\'':
                out += "\\'";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            default:
                break;
        }
        // U+2028 and U+2029 end a line in older script engines.
        if (u == 0xE2 && i + 2 < value.size() && static_cast<unsigned char>(value[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(value[i + 2]) == 0xA8 ||
             static_cast<unsigned char>(value[i + 2]) == 0xA9)) {
            out += static_cast<unsigned char>(value[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            // The loop's own step covers the first of the three bytes. A sequence cut short by the
            // end of the text fails the length test and is copied as it is.
            i += 2;
            continue;
        }
        // The two halves of the byte index kHex: 0x1B has 1 and 11, which gives \x1b.
        if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 15]);
            continue;
        }
        out.push_back(c);
    }
    return out;
}
