/*
 * Reads one JSON text into a chosen record type and writes it back, with credentials blanked
 * unless told otherwise. A table pairs each type name with an instance of one template, which lets
 * Run work on any of the types through a plain function pointer. That function parses, blanks and
 * serialises in this order, while problems and the names of blanked members travel back to Run
 * through its out parameters. The record goes to standard output and the remarks to standard
 * error, so the output can be piped on.
 */
#include <array>
#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "app/Functions.h"
#include "tools/ludo-wire/WireCommand.h"
#include "wire/GameManagerRecords.h"
#include "wire/RequestResponseModel.h"
#include "wire/Root_RestApi.h"

namespace {

// The names of the secret members that were blanked, in the order written.
using Blanked = std::vector<std::string>;

// An already empty value is not recorded, so the note on standard error names just the members
// that held something.
void Blank(std::string& value, const char* name, Blanked& blanked) {
    if (!value.empty()) {
        value.clear();
        blanked.emplace_back(name);
    }
}

// The output of this command ends up in bug reports, so the credentials a record carries (the broker
// password and the access token) are blanked, as the intake command and the client's own logs do.
template <class T>
void BlankSecrets(T& /*record*/, Blanked& /*blanked*/) {}

// This overload and those below win over the empty template for their record types. They have to
// stand before ReformatAs: its call finds functions of this unnamed namespace by ordinary lookup
// at the template's definition, so one declared later would be passed over in silence and the
// do-nothing template taken, leaving the secret in the output.
void BlankSecrets(GameManagerRecords::GameInfo_Response& record, Blanked& blanked) {
    // The nested objects are optional; one that is absent has nothing to blank.
    if (record.mq) {
        Blank(record.mq->password, "mq.password", blanked);
    }
    if (record.authorization) {
        Blank(record.authorization->accessToken, "authorization.accessToken", blanked);
    }
}

void BlankSecrets(RequestResponseModel::GamePlayRequest& record, Blanked& blanked) {
    Blank(record.authorization, "authorization", blanked);
}

void BlankSecrets(RequestResponseModel::LoginResponse& record, Blanked& blanked) {
    if (record.authToken) {
        Blank(record.authToken->accessToken, "authToken.accessToken", blanked);
    }
}

void BlankSecrets(RequestResponseModel::AuthToken& record, Blanked& blanked) {
    Blank(record.accessToken, "accessToken", blanked);
}

// `blanked` is null when the secrets are to be written as they came.
using Reformat = bool (*)(std::string_view json, std::string& out, ludo::JsonReadStatus& status,
                          Blanked* blanked);

// Gives every record type the same signature, so that kTypes can hold them side by side. On false,
// `out` is untouched and the reason is in `status`.
template <class T>
bool ReformatAs(std::string_view json, std::string& out, ludo::JsonReadStatus& status, Blanked* blanked) {
    std::shared_ptr<T> record = TzCommon::Functions::ToObj_FromJson<T>(json, &status);
    if (!record) {
        return false;
    }
    // Must come before the serialisation below, which would otherwise write the credentials out.
    if (blanked != nullptr) {
        BlankSecrets(*record, *blanked);
    }
    out = TzCommon::Functions::ToJsonString(*record);
    return true;
}

// `name` is what the user types, `record` the longer name shown in the type list and in error
// messages.
struct RecordType {
    std::string_view name;
    std::string_view record;
    Reformat reformat;
};

// A new type needs a row here and a higher count. Too many rows do not compile, but a count above
// the number of rows leaves entries with an empty name and a null function. A record with
// credentials also needs its own BlankSecrets overload.
constexpr std::array<RecordType, 8> kTypes = {{
    {"Response", "RequestResponseModel::Response", &ReformatAs<RequestResponseModel::Response>},
    {"GamePlayRequest", "RequestResponseModel::GamePlayRequest",
     &ReformatAs<RequestResponseModel::GamePlayRequest>},
    {"LoginResponse", "RequestResponseModel::LoginResponse",
     &ReformatAs<RequestResponseModel::LoginResponse>},
    {"GameInfo_Response", "GameManager::GameInfo_Response",
     &ReformatAs<GameManagerRecords::GameInfo_Response>},
    {"TransactionData", "GameManager::TransactionData", &ReformatAs<GameManagerRecords::TransactionData>},
    {"Root", "Root_RestApi::Root", &ReformatAs<Root_RestApi::Root>},
    {"Version_Data", "RequestResponseModel::Version_Data", &ReformatAs<RequestResponseModel::Version_Data>},
    {"AuthToken", "RequestResponseModel::AuthToken", &ReformatAs<RequestResponseModel::AuthToken>},
}};

// The match is exact, case included. The pointer goes into the constant table, so it stays valid
// for the whole run.
const RecordType* FindType(std::string_view name) {
    for (const RecordType& type : kTypes) {
        if (type.name == name) {
            return &type;
        }
    }
    return nullptr;
}

std::string TypeList() {
    std::string list;
    for (const RecordType& type : kTypes) {
        list += "  ";
        list += type.name;
        // Pads the name to a column of 20: "GameInfo_Response" has 17 characters and gets 3
        // spaces. A name must not exceed 20, as the subtraction is unsigned and would wrap to a
        // huge count.
        list += std::string(20 - type.name.size(), ' ');
        list += type.record;
        list += '\n';
    }
    return list;
}

int Run(std::span<const std::string_view> args, std::istream& in, std::ostream& out, std::ostream& err) {
    bool strict = false;
    bool showSecrets = false;
    const RecordType* type = nullptr;
    // The type and the options may come in any order.
    for (std::string_view arg : args) {
        if (arg == "--strict") {
            strict = true;
        } else if (arg == "--show-secrets") {
            showSecrets = true;
        } else if (type == nullptr && (type = FindType(arg)) != nullptr) {
        } else {
            // Also reached by a second record type, since the lookup runs only while none is
            // chosen: "Root AuthToken" stops at "AuthToken".
            err << "ludo-wire parse: unknown record type or option '" << arg << "'\n"
                << "record types:\n"
                << TypeList();
            return 2;
        }
    }
    if (type == nullptr) {
        err << "ludo-wire parse: which record? usage: ludo-wire parse TYPE [--strict] [--show-secrets]\n"
            << "record types:\n"
            << TypeList();
        return 2;
    }
    const std::string json = ReadAll(in);
    std::string written;
    ludo::JsonReadStatus status;
    Blanked blanked;
    // The null pointer is what switches blanking off; `blanked` then stays empty and the note
    // further down is not printed.
    if (!type->reformat(json, written, status, showSecrets ? nullptr : &blanked)) {
        err << "ludo-wire parse: cannot read " << type->record << ": " << status.error << '\n';
        return 1;
    }
    for (const std::string& issue : status.issues) {
        err << "ludo-wire parse: " << (strict ? "error" : "warning") << ": " << issue
            << (strict ? "" : " (kept the default)") << '\n';
    }
    // Returns before anything reaches standard output, so a strict failure leaves no partial
    // result, while all issues have been listed by then.
    if (strict && !status.issues.empty()) {
        return 1;
    }
    if (!blanked.empty()) {
        err << "ludo-wire parse: blanked";
        for (std::size_t i = 0; i < blanked.size(); ++i) {
            err << (i == 0 ? " " : ", ") << blanked[i];
        }
        err << " (--show-secrets writes them)\n";
    }
    out << written << '\n';
    return 0;
}

// The text is put together at run time because it ends with the type list. It is kept in a static
// string since WireCommand stores just a view of it, which would dangle over a temporary.
const std::string& Help() {
    static const std::string help =
        "usage: ludo-wire parse TYPE [--strict] [--show-secrets] < message.json\n\n"
        "Reads one JSON text from standard input into the record TYPE and writes the record back as the\n"
        "client writes it: every member in declaration order, defaults filled in, unknown members gone.\n"
        "A text that is not a JSON object is an error (exit status 1). A member of the wrong type keeps\n"
        "its default and is reported on standard error; with --strict that is an error too.\n\n"
        "The output goes into bug reports, so credentials are written blank: the broker password and the\n"
        "access token of a launch record, and the access token of a request, an account record or a\n"
        "token record. Standard error names the members blanked; --show-secrets writes them as read.\n\n"
        "record types:\n" +
        TypeList();
    return help;
}

}  // namespace

const WireCommand& ParseCommand() {
    static const WireCommand command{"parse", "read a JSON record and write it as the client does", Help(),
                                     &Run};
    return command;
}
