/*
 * Answers the wallet's HTTP requests in JSON. Handle picks a handler by path and method; the
 * handler checks the body or reference first, then does its work with the server and accounts
 * inside loop_.Call, and builds the answer from what comes back. The results are nested optionals:
 * an empty outer one means that the loop did not run the job and gives 503, while the inner layers
 * tell a missing user from a missing or failed payment. A payment goes from AddCash, which opens
 * it and returns its reference, to Pay, which books it, and PaymentOf reports its state.
 */
#include "devserver/WalletApi.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "devserver/Cashier.h"
#include "devserver/RandomSource.h"
#include "devserver/WalletRecords.h"
#include "platform/codec/JsonMapper.h"

namespace ludo::devserver {
namespace {

using Response = HttpListenerResponse;

constexpr std::string_view kPayments = "/api/v2/wallet/payments/";
// What one payment may add, in rupees.
constexpr double kLargestPayment = 10000;

// The message goes through Quoted because some of the texts contain quotation marks themselves.
Response Error(int status, const std::string& message) {
    return Response::Json(status, "{\"success\":false,\"message\":" + Outbox::Quoted(message) + "}");
}

Response Unavailable() {
    return Error(503, "the server is stopping");
}

Response Unauthorised() {
    return Error(401, "Unauthorised Access");
}

// For showing only: 12345 paise become 123.45. The accounts are kept in whole paise.
double Rupees(std::int64_t paise) {
    return static_cast<double>(paise) / 100;
}

// Payment references are the server's own: "TX" and hex digits.
bool IsReference(std::string_view text) {
    return text.size() > 2 && text.size() <= 40 && text.starts_with("TX") &&
           std::all_of(text.begin() + 2, text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

// Wider than the list in Handle: an unknown path below "/api/v2/wallet/" is taken here and gets
// its 404 there.
bool WalletApi::Serves(std::string_view path) {
    return path == "/dev/signin" || path == "/dev/pay" || path.starts_with("/api/v2/wallet/");
}

// A known path with the wrong method gets 405, so 404 is left for paths that match nothing.
HttpListenerResponse WalletApi::Handle(const HttpListenerRequest& request) {
    const std::string_view path = request.Path();
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    if (path == "/dev/signin") {
        return post ? SignIn(request) : Error(405, "POST only");
    }
    if (path == "/dev/pay") {
        return post ? Pay(request) : Error(405, "POST only");
    }
    if (path == "/api/v2/wallet/balance" || path == "/api/v2/wallet/history") {
        return get ? Wallet(request, path.ends_with("history")) : Error(405, "GET only");
    }
    if (path == "/api/v2/wallet/addCash") {
        return post ? AddCash(request) : Error(405, "POST only");
    }
    // The rest of the path is the reference: ".../payments/TX1F" passes on "TX1F".
    if (path.starts_with(kPayments)) {
        return get ? PaymentOf(request, path.substr(kPayments.size())) : Error(405, "GET only");
    }
    return Error(404, "no such resource");
}

HttpListenerResponse WalletApi::SignIn(const HttpListenerRequest& request) {
    JsonReadStatus status;
    auto wanted = JsonMapper::Parse<WalletRecords::SignInRequest>(request.body, &status);
    // A body that parses but leaves issues in `status` is refused as well.
    if (!wanted || !status.issues.empty()) {
        return Error(400, "the body must be {\"name\": text}");
    }
    std::string error;
    auto user = loop_.Call([&] { return server_.SignIn(wanted->name, error); });
    if (!user) {
        return Unavailable();
    }
    // The loop ran but sign-in gave no user; `error` was filled in by the job through its
    // reference.
    if (!*user) {
        return Error(500, error);
    }
    WalletRecords::SignInAnswer answer;
    answer.success = true;
    answer.user = *user;
    return Response::Json(200, JsonMapper::Serialize(answer));
}

// Balance and history share this answer; without `history` the list just stays empty.
HttpListenerResponse WalletApi::Wallet(const HttpListenerRequest& request, bool history) {
    const std::string token = request.Header("Authorization").value_or("");
    // The job copies all it needs into a Wallet record, so the answer can be put together after it
    // without touching the accounts again. A token without a user and a user without an account
    // both end as 401.
    auto found = loop_.Call([&]() -> std::optional<WalletRecords::Wallet> {
        std::shared_ptr<Player> player = server_.UserByToken(token);
        auto account = player ? server_.Accounts().Find(player->playerId) : std::nullopt;
        if (!account) {
            return std::nullopt;
        }
        WalletRecords::Wallet wallet;
        wallet.playerId = account->playerId;
        wallet.balance = Rupees(account->balance);
        if (history) {
            for (const auto& line : server_.Accounts().History(account->playerId, kHistoryLines)) {
                wallet.history.push_back(std::make_shared<WalletRecords::HistoryLine>(
                    WalletRecords::HistoryLine{line.at, line.kind, Rupees(line.amount), Rupees(line.balance),
                                               line.tableId, line.text}));
            }
        }
        return wallet;
    });
    if (!found) {
        return Unavailable();
    }
    if (!*found) {
        return Unauthorised();
    }
    WalletRecords::WalletAnswer answer;
    answer.success = true;
    *answer.responsePacket = **found;
    return Response::Json(200, JsonMapper::Serialize(answer));
}

HttpListenerResponse WalletApi::AddCash(const HttpListenerRequest& request) {
    JsonReadStatus status;
    auto wanted = JsonMapper::Parse<WalletRecords::AddCashRequest>(request.body, &status);
    // Stays 0 when the body did not parse; the test of `wanted` comes first below, so the amount
    // is not read in that case.
    const std::int64_t paise = wanted ? Cashier::Paise(wanted->amount) : 0;
    // The lower limit is tested in paise, 100 being one rupee, and the upper in rupees, with 10000
    // itself allowed. NaN compares false with any limit, so isfinite has to catch it.
    if (!wanted || !status.issues.empty() || !std::isfinite(wanted->amount) || paise < 100 ||
        wanted->amount > kLargestPayment) {
        return Error(400, "the body must be {\"amount\": rupees from 1 to 10000}");
    }
    const std::string token = request.Header("Authorization").value_or("");
    // At most 22 characters, well within the 40 that IsReference accepts. Upper case leaves the
    // "TX" prefix as it is.
    std::string reference = "TX" + RandomSource::Secret().substr(0, 20);
    std::transform(reference.begin(), reference.end(), reference.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Empty inside means no user for the token; false means that the store did not open the
    // payment.
    auto opened = loop_.Call([&]() -> std::optional<bool> {
        std::shared_ptr<Player> player = server_.UserByToken(token);
        if (!player) {
            return std::nullopt;
        }
        return server_.Accounts().OpenPayment(player->playerId, reference, paise, Outbox::UnixMillis());
    });
    if (!opened) {
        return Unavailable();
    }
    if (!*opened) {
        return Unauthorised();
    }
    if (!**opened) {
        return Error(500, "the payment could not be opened");
    }
    // The amount is given back from the rounded paise, so the client sees what was recorded rather
    // than what it sent.
    WalletRecords::PaymentAnswer answer;
    answer.success = true;
    answer.responsePacket->reference = reference;
    answer.responsePacket->amount = Rupees(paise);
    answer.responsePacket->state = "pending";
    return Response::Json(200, JsonMapper::Serialize(answer));
}

HttpListenerResponse WalletApi::PaymentOf(const HttpListenerRequest& request, std::string_view reference) {
    // A malformed reference is answered before the loop is troubled, with the same 404 as an
    // unknown one.
    if (!IsReference(reference)) {
        return Error(404, "no such payment");
    }
    const std::string token = request.Header("Authorization").value_or("");
    // Three layers, peeled in order below: did the job run, is there a user, is there such a
    // payment for him.
    auto state = loop_.Call([&]() -> std::optional<std::optional<std::string>> {
        std::shared_ptr<Player> player = server_.UserByToken(token);
        if (!player) {
            return std::nullopt;
        }
        return server_.Accounts().PaymentState(player->playerId, reference);
    });
    if (!state) {
        return Unavailable();
    }
    if (!*state) {
        return Unauthorised();
    }
    if (!**state) {
        return Error(404, "no such payment");
    }
    WalletRecords::PaymentAnswer answer;
    answer.success = true;
    answer.responsePacket->reference = std::string(reference);
    answer.responsePacket->state = ***state;
    return Response::Json(200, JsonMapper::Serialize(answer));
}

HttpListenerResponse WalletApi::Pay(const HttpListenerRequest& request) {
    JsonReadStatus status;
    auto wanted = JsonMapper::Parse<WalletRecords::PayRequest>(request.body, &status);
    if (!wanted || !status.issues.empty() || !IsReference(wanted->reference)) {
        return Error(400, "the body must be {\"reference\": a payment reference}");
    }
    auto paid = loop_.Call([&] { return server_.Accounts().Pay(wanted->reference, Outbox::UnixMillis()); });
    if (!paid) {
        return Unavailable();
    }
    switch (*paid) {
        case AccountStore::Payment::Paid:
            return Response::Json(200, "{\"success\":true,\"message\":\"Paid\"}");
        // A repeated request counts as success, so a client may safely send it again after losing
        // the first answer.
        case AccountStore::Payment::AlreadyPaid:
            return Response::Json(200, "{\"success\":true,\"message\":\"Already paid\"}");
        case AccountStore::Payment::Unknown:
            return Error(404, "no such payment");
        // Leaves the switch for the shared 500 below.
        case AccountStore::Payment::Failed:
            break;
    }
    return Error(500, "the payment could not be booked");
}

}  // namespace ludo::devserver
