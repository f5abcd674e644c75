#pragma once

#include <string>
#include <string_view>
#include <utility>

// Who the local player is. Two records name him: the login record of the web lobby
// (`GameManager::tempLoginResponse`) and the launch record of the table (`GameManager::gameInfo_responnse`).
// They carry the same id, but each use of the game names the record it compares with, so every question
// says which one it asks. An empty id is nobody's: it must not find an empty seat.
class LocalPlayer {
  public:
    enum class Record { Login, Launch };

    // The local player as `record` names him now. A screen that must still know him after an exit has
    // dropped the launch record keeps this value.
    static LocalPlayer NamedBy(Record record);
    // Whether `playerId` is the local player's id in `record`.
    static bool Is(std::string_view playerId, Record record);

    bool Is(std::string_view playerId) const;
    // Empty while the record is missing.
    const std::string& Id() const { return id_; }

  private:
    explicit LocalPlayer(std::string id) : id_(std::move(id)) {}

    std::string id_;
};
