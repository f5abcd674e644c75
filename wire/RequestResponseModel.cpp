#include "wire/RequestResponseModel.h"

using ludo::JsonField;
using ludo::JsonRecordInfo;

const JsonRecordInfo& RequestResponseModel::CustomTimer::JsonInfo() {
    using R = CustomTimer;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::counter>("counter"),
        JsonField::Of<&R::countDown>("countDown"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::CustomTimer", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::TokenList::JsonInfo() {
    using R = TokenList;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::tokenIndex>("tokenIndex"),
        JsonField::Of<&R::tokenPosition>("tokenPosition"),
        JsonField::Of<&R::tokenScore>("tokenScore"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::TokenList", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::PlayerModel::JsonInfo() {
    using R = PlayerModel;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::playerId>("playerId"),
        JsonField::Of<&R::avatar>("avatar"),
        JsonField::Of<&R::userName>("userName"),
        JsonField::Of<&R::playerName>("playerName"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::PlayerModel", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::Chair::JsonInfo() {
    using R = Chair;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::index>("index"),
        JsonField::Of<&R::countScore>("countScore"),
        JsonField::Of<&R::autoPlayCount>("autoPlayCount"),
        JsonField::Of<&R::playerStatus>("playerStatus"),
        JsonField::Of<&R::playerModel>("playerModel"),
        JsonField::Of<&R::tokenList>("tokenList"),
        JsonField::Of<&R::preDefinedStrategyDiceMoves>("preDefinedStrategyDiceMoves"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::Chair", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::WinnerPlayerList::JsonInfo() {
    using R = WinnerPlayerList;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::countScore>("countScore"),
        JsonField::Of<&R::winningPosition>("winningPosition"),
        JsonField::Of<&R::winningAmount>("winningAmount"),
        JsonField::Of<&R::playerId>("playerId"),
        JsonField::Of<&R::playerName>("playerName"),
        JsonField::Of<&R::userName>("userName"),
        JsonField::Of<&R::avatar>("avatar"),
    };
    static const JsonRecordInfo info =
        JsonRecordInfo::Of<R>("RequestResponseModel::WinnerPlayerList", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::TokenMovement::JsonInfo() {
    using R = TokenMovement;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::chairIndex>("chairIndex"),
        JsonField::Of<&R::tokenIndex>("tokenIndex"),
        JsonField::Of<&R::tokenLastPosition>("tokenLastPosition"),
        JsonField::Of<&R::tokenScore>("tokenScore"),
        JsonField::Of<&R::tokenPosition>("tokenPosition"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::TokenMovement", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::TableConfig::JsonInfo() {
    using R = TableConfig;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::turnTime>("turnTime"),
        JsonField::Of<&R::playerCount>("playerCount"),
        JsonField::Of<&R::totalNumberOfWinners>("totalNumberOfWinners"),
        JsonField::Of<&R::limitValue>("limitValue"),
        JsonField::Of<&R::betAmount>("betAmount"),
        JsonField::Of<&R::feeAmount>("feeAmount"),
        JsonField::Of<&R::limit>("limit"),
        JsonField::Of<&R::everyWinnerWinningPercentage>("everyWinnerWinningPercentage"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::TableConfig", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::Template::JsonInfo() {
    using R = Template;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::playerCount>("playerCount"),
        JsonField::Of<&R::betAmount>("betAmount"),
        JsonField::Of<&R::feeAmount>("feeAmount"),
        JsonField::Of<&R::joinedTimeStamp>("joinedTimeStamp"),
        JsonField::Of<&R::kickedTimeStamp>("kickedTimeStamp"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::Template", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::TableModel::JsonInfo() {
    using R = TableModel;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::diceNumber>("diceNumber"),
        JsonField::Of<&R::roundCompleted>("roundCompleted"),
        JsonField::Of<&R::completedTimeInSeconds>("completedTimeInSeconds"),
        JsonField::Of<&R::playedGameCount>("playedGameCount"),
        JsonField::Of<&R::gameSessionId>("gameSessionId"),
        JsonField::Of<&R::gamePoolPrize>("gamePoolPrize"),
        JsonField::Of<&R::showEntryFireCrackers>("showEntryFireCrackers"),
        JsonField::Of<&R::tableStatus>("tableStatus"),
        JsonField::Of<&R::tableConfig>("tableConfig"),
        JsonField::Of<&R::customTimer>("customTimer"),
        JsonField::Of<&R::tableTurnTimer>("tableTurnTimer"),
        JsonField::Of<&R::chairs>("chairs"),
        JsonField::Of<&R::winnerPlayerList>("winnerPlayerList"),
        JsonField::Of<&R::tokenMovements>("tokenMovements"),
        JsonField::Of<&R::firstToActChairId>("firstToActChairId"),
        JsonField::Of<&R::lastToActChairId>("lastToActChairId"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::TableModel", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::MessageModel::JsonInfo() {
    using R = MessageModel;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::messageType>("messageType"),
        JsonField::Of<&R::messageTitle>("messageTitle"),
        JsonField::Of<&R::messageBody>("messageBody"),
        JsonField::Of<&R::sound>("sound"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::MessageModel", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::TablePlayer::JsonInfo() {
    using R = TablePlayer;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::playerId>("playerId"),
        JsonField::Of<&R::playerName>("playerName"),
        JsonField::Of<&R::userName>("userName"),
        JsonField::Of<&R::countryCode>("countryCode"),
        JsonField::Of<&R::mobile>("mobile"),
        JsonField::Of<&R::avatar>("avatar"),
        JsonField::Of<&R::playerStatus>("playerStatus"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::TablePlayer", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::RoundTable::JsonInfo() {
    using R = RoundTable;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::tableId>("tableId"),
        JsonField::Of<&R::tableStatus>("tableStatus"),
        JsonField::Of<&R::tablePlayers>("tablePlayers"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::RoundTable", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::Round::JsonInfo() {
    using R = Round;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::roundCount>("roundCount"),
        JsonField::Of<&R::roundTables>("roundTables"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::Round", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::InitialPlayer::JsonInfo() {
    using R = InitialPlayer;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::countScore>("countScore"), JsonField::Of<&R::playerId>("playerId"),
        JsonField::Of<&R::playerName>("playerName"), JsonField::Of<&R::userName>("userName"),
        JsonField::Of<&R::avatar>("avatar"),         JsonField::Of<&R::playerStatus>("playerStatus"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::InitialPlayer", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::TournamentDetail::JsonInfo() {
    using R = TournamentDetail;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::tournamentId>("tournamentId"),
        JsonField::Of<&R::gameType>("gameType"),
        JsonField::Of<&R::showEntryFireCrackers>("showEntryFireCrackers"),
        JsonField::Of<&R::initialPlayers>("initialPlayers"),
        JsonField::Of<&R::calculatedPoolPrize>("calculatedPoolPrize"),
        JsonField::Of<&R::rounds>("rounds"),
    };
    static const JsonRecordInfo info =
        JsonRecordInfo::Of<R>("RequestResponseModel::TournamentDetail", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::TableDetailResponse::JsonInfo() {
    using R = TableDetailResponse;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::tableId>("tableId"),
        JsonField::Of<&R::messageSenderId>("messageSenderId"),
        JsonField::Of<&R::message>("message"),
        JsonField::Of<&R::messageSenderName>("messageSenderName"),
        JsonField::Of<&R::templateId>("templateId"),
        JsonField::Of<&R::poolPlayerCount>("poolPlayerCount"),
        JsonField::Of<&R::matchingTime>("matchingTime"),
        JsonField::Of<&R::whoLeftGameChairId>("whoLeftGameChairId"),
        JsonField::Of<&R::tableModel>("tableModel"),
        JsonField::Of<&R::template_>("template"),
        JsonField::Of<&R::messageModel>("messageModel"),
        JsonField::Of<&R::tournamentDetail>("tournamentDetail"),
    };
    static const JsonRecordInfo info =
        JsonRecordInfo::Of<R>("RequestResponseModel::TableDetailResponse", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::Response::JsonInfo() {
    using R = Response;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::errorCode>("errorCode"),
        JsonField::Of<&R::success>("success"),
        JsonField::Of<&R::timeStamp>("timeStamp"),
        JsonField::Of<&R::message>("message"),
        JsonField::Of<&R::action>("action"),
        JsonField::Of<&R::responsePacket>("responsePacket"),
        JsonField::Of<&R::et>("et"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::Response", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::GamePlayRequest::JsonInfo() {
    using R = GamePlayRequest;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::chairId>("chairId"),         JsonField::Of<&R::tokenIndex>("tokenIndex"),
        JsonField::Of<&R::action>("action"),           JsonField::Of<&R::authorization>("authorization"),
        JsonField::Of<&R::clientId>("clientId"),       JsonField::Of<&R::tableId>("tableId"),
        JsonField::Of<&R::message>("message"),         JsonField::Of<&R::templateId>("templateId"),
        JsonField::Of<&R::uniqueToken>("uniqueToken"), JsonField::Of<&R::tournamentId>("tournamentId"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::GamePlayRequest", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::AuthToken::JsonInfo() {
    using R = AuthToken;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::accessToken>("accessToken"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::AuthToken", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::LoginResponse::JsonInfo() {
    using R = LoginResponse;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::playerId>("playerId"),
        JsonField::Of<&R::countryCode>("countryCode"),
        JsonField::Of<&R::mobileNumber>("mobileNumber"),
        JsonField::Of<&R::userName>("userName"),
        JsonField::Of<&R::nickName>("nickName"),
        JsonField::Of<&R::profileImgUrl>("profileImgUrl"),
        JsonField::Of<&R::mobileVerified>("mobileVerified"),
        JsonField::Of<&R::secretKey>("secretKey"),
        JsonField::Of<&R::kycVerificationStatus>("kycVerificationStatus"),
        JsonField::Of<&R::vibration>("vibration"),
        JsonField::Of<&R::sound>("sound"),
        JsonField::Of<&R::music>("music"),
        JsonField::Of<&R::tokenColor>("tokenColor"),
        JsonField::Of<&R::referralCode>("referralCode"),
        JsonField::Of<&R::addCashTxnId>("addCashTxnId"),
        JsonField::Of<&R::authToken>("authToken"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::LoginResponse", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::RecentWinningData::JsonInfo() {
    using R = RecentWinningData;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::winningNumber>("winningNumber"),
        JsonField::Of<&R::timeStamp>("timeStamp"),
    };
    static const JsonRecordInfo info =
        JsonRecordInfo::Of<R>("RequestResponseModel::RecentWinningData", fields);
    return info;
}

const JsonRecordInfo& RequestResponseModel::Version_Data::JsonInfo() {
    using R = Version_Data;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::version>("version"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RequestResponseModel::Version_Data", fields);
    return info;
}

std::shared_ptr<RequestResponseModel::Chair> RequestResponseModel::TableModel::GetChairByPlayerId(
    std::string_view playerId) const {
    for (const auto& chair : chairs) {
        if (chair && chair->playerModel && chair->playerModel->playerId == playerId) {
            return chair;
        }
    }
    return nullptr;
}

// A table starts with four empty seats, each its own record.
std::vector<std::shared_ptr<RequestResponseModel::Chair>> RequestResponseModel::TableModel::DefaultChairs() {
    std::vector<std::shared_ptr<Chair>> chairs;
    chairs.reserve(4);
    for (int i = 0; i < 4; ++i) {
        chairs.push_back(std::make_shared<Chair>());
    }
    return chairs;
}
