#pragma once

#include <any>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/JsonRecordInfo.h"
#include "wire/BaseDataModel.h"

// The records of every game message, of the one outgoing request and of the stored account. Member
// names are the JSON names and the order of members is the order in which they are written. Nested
// records and list elements are shared, because the merged table state takes sub-records over by
// reference and the seats keep the chair records that later merges change.
class RequestResponseModel {
  public:
    static constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
    static constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

    struct CustomTimer {
        std::int32_t counter = 0;
        std::int32_t countDown = 0;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct TokenList {
        std::int32_t tokenIndex = -1;
        std::int32_t tokenPosition = -1;
        std::int32_t tokenScore = 0;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct PlayerModel {
        std::string playerId;
        std::string avatar;
        std::string userName;
        std::string playerName;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct Chair {
        std::int32_t index = -1;
        std::int32_t countScore = 0;
        std::int32_t autoPlayCount = 0;
        std::string playerStatus = "None";
        std::shared_ptr<PlayerModel> playerModel = std::make_shared<PlayerModel>();
        std::vector<std::shared_ptr<TokenList>> tokenList;
        std::optional<std::vector<std::int32_t>> preDefinedStrategyDiceMoves;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct WinnerPlayerList {
        std::string countScore = "-1";
        std::int32_t winningPosition = 0;
        double winningAmount = 0;
        std::string playerId;
        std::string playerName;
        std::string userName;
        std::string avatar;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct TokenMovement {
        std::int32_t chairIndex = 0;
        std::int32_t tokenIndex = 0;
        std::int32_t tokenLastPosition = 0;
        std::int32_t tokenScore = 0;
        std::int32_t tokenPosition = 0;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct TableConfig {
        std::int32_t turnTime = 0;
        std::int32_t playerCount = 0;
        std::int32_t totalNumberOfWinners = 0;
        float limitValue = 0;
        double betAmount = 0;
        double feeAmount = 0;
        std::string limit;
        std::vector<float> everyWinnerWinningPercentage;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct Template {
        std::int32_t playerCount = 0;
        double betAmount = 0;
        double feeAmount = 0;
        std::int64_t joinedTimeStamp = kInt64Min;
        std::int64_t kickedTimeStamp = kInt64Min;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct TableModel {
        std::int32_t diceNumber = 0;
        float roundCompleted = 0;
        float completedTimeInSeconds = 0;
        std::int32_t playedGameCount = 0;
        std::string gameSessionId;
        double gamePoolPrize = 0;
        bool showEntryFireCrackers = false;
        std::string tableStatus;
        std::shared_ptr<TableConfig> tableConfig = std::make_shared<TableConfig>();
        std::shared_ptr<CustomTimer> customTimer = std::make_shared<CustomTimer>();
        std::shared_ptr<CustomTimer> tableTurnTimer = std::make_shared<CustomTimer>();
        std::vector<std::shared_ptr<Chair>> chairs = DefaultChairs();
        std::vector<std::shared_ptr<WinnerPlayerList>> winnerPlayerList;
        std::vector<std::shared_ptr<TokenMovement>> tokenMovements;
        std::int32_t firstToActChairId = -1;
        std::int32_t lastToActChairId = -1;

        // The first chair in list order whose player id equals `playerId` exactly, or null.
        std::shared_ptr<Chair> GetChairByPlayerId(std::string_view playerId) const;

        static std::vector<std::shared_ptr<Chair>> DefaultChairs();
        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct MessageModel {
        std::string messageType;
        std::string messageTitle;
        std::string messageBody;
        bool sound = true;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct TablePlayer {
        std::string playerId;
        std::string playerName;
        std::string userName;
        std::string countryCode;
        std::string mobile;
        std::string avatar;
        std::string playerStatus;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct RoundTable {
        std::string tableId;
        std::string tableStatus;
        std::vector<std::shared_ptr<TablePlayer>> tablePlayers;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct Round {
        std::int32_t roundCount = 0;
        std::vector<std::shared_ptr<RoundTable>> roundTables;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct InitialPlayer {
        std::string countScore = "-1";
        std::string playerId;
        std::string playerName;
        std::string userName;
        std::string avatar;
        std::string playerStatus;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct TournamentDetail {
        std::string tournamentId;
        std::string gameType;
        bool showEntryFireCrackers = false;
        std::vector<std::shared_ptr<InitialPlayer>> initialPlayers;
        double calculatedPoolPrize = 0;
        std::vector<std::shared_ptr<Round>> rounds;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct TableDetailResponse {
        std::string tableId;
        std::string messageSenderId;
        std::string message;
        std::string messageSenderName;
        std::string templateId;
        std::int32_t poolPlayerCount = 0;
        std::int32_t matchingTime = 0;
        std::int32_t whoLeftGameChairId = -1;
        std::shared_ptr<TableModel> tableModel = std::make_shared<TableModel>();
        // JSON name "template", a reserved word here.
        std::shared_ptr<Template> template_ = std::make_shared<Template>();
        std::shared_ptr<MessageModel> messageModel = std::make_shared<MessageModel>();
        std::shared_ptr<TournamentDetail> tournamentDetail = std::make_shared<TournamentDetail>();

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    // The envelope of every incoming game message, and the type of the merged table state.
    struct Response {
        std::int32_t errorCode = kInt32Min;
        bool success = false;
        std::int64_t timeStamp = kInt64Min;
        std::string message;
        std::string action;
        std::shared_ptr<TableDetailResponse> responsePacket = std::make_shared<TableDetailResponse>();
        std::int64_t et = 0;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    // The one request the client publishes; every member is always written.
    struct GamePlayRequest {
        std::int32_t chairId = 0;
        std::int32_t tokenIndex = 0;
        std::string action;
        std::string authorization;
        std::string clientId;
        std::string tableId;
        std::string message;
        std::string templateId;
        std::string uniqueToken;
        std::string tournamentId;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct AuthToken {
        std::string accessToken;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    // The player's account as the web lobby stores it.
    struct LoginResponse : BaseDataModel {
        std::string playerId;
        std::string countryCode;
        std::string mobileNumber;
        std::string userName;
        std::string nickName;
        // Untyped in the account record and never read or written.
        std::any fullName;
        std::any gender;
        std::string profileImgUrl;
        bool mobileVerified = false;
        std::string secretKey;
        std::string kycVerificationStatus;
        bool vibration = false;
        bool sound = false;
        bool music = false;
        std::string tokenColor;
        std::string referralCode;
        std::string addCashTxnId;
        std::shared_ptr<AuthToken> authToken = std::make_shared<AuthToken>();

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct RecentWinningData {
        std::string winningNumber;
        double timeStamp = -2147483648.0;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct Version_Data {
        std::string version;

        static const ludo::JsonRecordInfo& JsonInfo();
    };
};
