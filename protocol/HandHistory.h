#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/codec/JsonRecordInfo.h"
#include "wire/RequestResponseModel.h"

// The last games this client played, one file each in the "history" folder of its data folder. A file
// is the game's trace: a first line of kind "game" with what the lobby lists (table, mode, seats,
// standing, amounts, the dice check), then every message the game screen accepted as a "message" line,
// so that `ludo-client --replay FILE` shows the game again and `ludo-wire verify-dice FILE` checks its
// dice. Files are replaced whole, and only the newest kKept are kept.
class HandHistory {
  public:
    static constexpr std::size_t kKept = 50;
    static constexpr const char* kFolder = "history";
    static constexpr const char* kExtension = ".jsonl";

    // The dice check of a stored game.
    struct Dice {
        // "verified", "mismatch", "incomplete", or "none" when the server offered no check.
        std::string outcome = "none";
        std::string reason;
        std::string commitment;
        std::string seed;
        std::int32_t rollsChecked = 0;
        std::int32_t rollsMissing = 0;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    // The first line of a stored game.
    struct Game {
        std::string kind = "game";
        std::string id;
        // Milliseconds since 1970 when the result came.
        std::int64_t endedAt = 0;
        std::string tableId;
        std::string templateId;
        std::string gameSessionId;
        std::string mode;
        std::int32_t playerCount = 0;
        double betAmount = 0;
        double feeAmount = 0;
        double gamePoolPrize = 0;
        // The local player.
        std::string playerId;
        // Tokens moved in the game, and whether the file holds only its beginning.
        std::int32_t moves = 0;
        bool truncated = false;
        std::vector<std::shared_ptr<RequestResponseModel::PlayerModel>> seats;
        std::vector<std::shared_ptr<RequestResponseModel::WinnerPlayerList>> standing;
        std::shared_ptr<Dice> dice = std::make_shared<Dice>();

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    explicit HandHistory(std::filesystem::path folder);
    // The history of the app's data folder.
    static HandHistory InDataFolder();

    // Stores a finished game: `game` (its id is given here) and `messageLines`, the trace lines of its
    // messages, each ending in a line break. The oldest games beyond kKept are removed. False with the
    // reason in `error` when the file could not be written.
    bool Store(Game& game, const std::string& messageLines, std::string* error = nullptr);
    // The stored games, the newest first; files that cannot be read are passed over.
    std::vector<Game> List() const;
    // List() as a JSON array, for the web lobby.
    std::string ListJson() const;
    // The file of the game with `id`, or an empty path when no such game is stored.
    std::filesystem::path FileOf(const std::string& id) const;

    const std::filesystem::path& Folder() const { return folder_; }

  private:
    // The stored files, the newest first.
    std::vector<std::filesystem::path> Files() const;
    void Prune() const;

    std::filesystem::path folder_;
};
