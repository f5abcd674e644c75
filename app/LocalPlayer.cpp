/*
 * Copies the local player's id out of the chosen record at the time of the call; without a root or
 * a record the copy is empty and matches nobody.
 */
#include "app/LocalPlayer.h"

#include "app/GameManager.h"

LocalPlayer LocalPlayer::NamedBy(Record record) {
    const GameManager* root = GameManager::Instance;
    if (root == nullptr) {
        return LocalPlayer({});
    }
    if (record == Record::Login) {
        return LocalPlayer(root->tempLoginResponse ? root->tempLoginResponse->playerId : std::string());
    }
    return LocalPlayer(root->gameInfo_responnse ? root->gameInfo_responnse->playerId : std::string());
}

bool LocalPlayer::Is(std::string_view playerId, Record record) {
    return NamedBy(record).Is(playerId);
}

bool LocalPlayer::Is(std::string_view playerId) const {
    // The empty test is needed because two empty ids would compare equal.
    return !playerId.empty() && playerId == id_;
}
