#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/codec/JsonRecordInfo.h"
#include "wire/RequestResponseModel.h"

namespace ludo::devserver {

// The bodies of the reference server's sign-in and wallet requests. Amounts are rupees with two
// decimals, as the lobby shows them; the store keeps whole paise.
struct WalletRecords {
    // POST /dev/signin
    struct SignInRequest {
        std::string name;

        static const JsonRecordInfo& JsonInfo();
    };

    struct SignInAnswer {
        bool success = false;
        std::string message;
        std::shared_ptr<RequestResponseModel::LoginResponse> user;

        static const JsonRecordInfo& JsonInfo();
    };

    struct HistoryLine {
        // Unix milliseconds.
        std::int64_t at = 0;
        // "welcome", "entry", "prize", "refund" or "deposit".
        std::string kind;
        double amount = 0;
        double balance = 0;
        std::string tableId;
        std::string text;

        static const JsonRecordInfo& JsonInfo();
    };

    struct Wallet {
        std::string playerId;
        double balance = 0;
        // The newest first; empty in the balance answer.
        std::vector<std::shared_ptr<HistoryLine>> history;

        static const JsonRecordInfo& JsonInfo();
    };

    // GET /api/v2/wallet/balance and /api/v2/wallet/history
    struct WalletAnswer {
        bool success = false;
        std::string message;
        std::shared_ptr<Wallet> responsePacket = std::make_shared<Wallet>();

        static const JsonRecordInfo& JsonInfo();
    };

    // POST /api/v2/wallet/addCash
    struct AddCashRequest {
        double amount = 0;

        static const JsonRecordInfo& JsonInfo();
    };

    struct Payment {
        std::string reference;
        double amount = 0;
        // "pending" or "paid".
        std::string state;

        static const JsonRecordInfo& JsonInfo();
    };

    // The answer of addCash and of GET /api/v2/wallet/payments/REFERENCE
    struct PaymentAnswer {
        bool success = false;
        std::string message;
        std::shared_ptr<Payment> responsePacket = std::make_shared<Payment>();

        static const JsonRecordInfo& JsonInfo();
    };

    // POST /dev/pay: the development payment provider confirms a payment.
    struct PayRequest {
        std::string reference;

        static const JsonRecordInfo& JsonInfo();
    };
};

}  // namespace ludo::devserver
