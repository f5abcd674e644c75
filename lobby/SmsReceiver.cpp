/*
 * Takes SMS texts from the retriever, picks out the code and passes it to the web view host. Awake
 * registers the callback; reading starts with SmsReciverStart, which the host calls when the page
 * asks.
 */
#include "lobby/SmsReceiver.h"

#include <regex>

#include "lobby/WebViewManager.h"
#include "platform/Log.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/ViewObject.h"

void SmsReceiver::Awake() {
    smsRetrieverClass = ludo::PlatformServices::Current().sms;
    if (smsRetrieverClass) {
        smsRetrieverClass->SetReceiver(
            ludo::Guarded(this, [this](const std::string& message) { OnSmsReceived(message); }));
    }
}

void SmsReceiver::SmsReciverStart() {
    ludo::Log::Info("SMS Reciver Start");
    if (smsRetrieverClass) {
        smsRetrieverClass->StartSmsRetriever();
    }
}

void SmsReceiver::OnSmsReceived(const std::string& message) {
    const std::string code = ExtractOtpFromMessage(message);
    ludo::Log::Info("An SMS code was received.");
    // The search starts at this object and climbs to the first host. Without one the code is
    // dropped; a message without a code still hands over "".
    for (ludo::ViewObject* object = &Object(); object != nullptr; object = object->Parent()) {
        if (auto* host = object->GetComponent<WebViewManager>()) {
            host->CellJavaScript_OTP(code);
            return;
        }
    }
}

std::string SmsReceiver::ExtractOtpFromMessage(const std::string& message) {
    if (message.empty()) {
        return "";
    }
    // "Code 4821" gives 4821, while "1234567" gives nothing, as no word boundary lies inside a run
    // of digits.
    static const std::regex kCode(R"(\b\d{4,6}\b)");
    std::smatch match;
    if (std::regex_search(message, match, kCode)) {
        return match.str();
    }
    return "";
}
