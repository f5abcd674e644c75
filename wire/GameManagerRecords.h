#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/codec/JsonRecordInfo.h"
#include "platform/engine/Sprite.h"

// The launch records that the web lobby hands to the game, its payment hand-off and the entry of the
// profile picture cache. They are nested types of the application root; the root derives from this
// holder, so GameManager::GameInfo_Response names the same record.
struct GameManagerRecords {
    struct Server {
        std::string https;
        std::string wss;
        std::string domain;
        std::int32_t port = 5672;
        std::string service;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    // The game broker's settings.
    struct Mq {
        std::string host;
        std::int32_t amqpPort = 0;
        std::int32_t webProt = 0;
        std::string virtualHost;
        std::string userName;
        std::string password;
        std::string exchange;
        std::string pingUrl;
        bool sslEnable = true;
        std::string exchangeType = "direct";

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct Currency {
        std::string currencySymbol;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct Authorization {
        std::string accessToken;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    // What the lobby sends when the player opens a game. The nested records stay absent (null) until a
    // launch text brings them.
    struct GameInfo_Response {
        std::shared_ptr<Server> server;
        std::shared_ptr<Mq> mq;
        std::shared_ptr<Currency> currency;
        std::shared_ptr<Authorization> authorization;
        std::string clientId;
        std::string tableType;
        std::string templateId;
        std::string tableId;
        std::string playerId;
        std::string secretKey;
        std::string gameType;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct TransactionData {
        std::string paymentTransactionRefId;
        std::string intentUrl;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    // One entry of the profile picture cache: the address a picture was downloaded from and the picture
    // made of it. It never travels as JSON, so it has no field list.
    struct ImageData {
        std::string uri;
        ludo::Sprite PlayerSp;
    };
};
