#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/GameClock.h"
#include "devserver/GameMode.h"
#include "devserver/LudoGame.h"
#include "devserver/Outbox.h"
#include "devserver/Player.h"
#include "devserver/PoolTemplate.h"
#include "devserver/RandomSource.h"
#include "devserver/TableTiming.h"
#include "devserver/TimerQueue.h"
#include "devserver/WireTime.h"
#include "platform/FairDice.h"
#include "wire/RequestResponseModel.h"

namespace ludo::devserver {

// What a table needs of the server around it.
struct TableServices {
    GameClock& clock;
    TimerQueue& timers;
    Outbox& outbox;
    RandomSource& random;
    const TableTiming& timing;
    // Whether each table event is written to the log.
    bool logEvents = true;
};

// One pool table from its opening to its result: the seats, the game, the dice, the bots' and the
// turn timers' moves, and every message the table sends. Its steps run on the server's loop: the
// players' requests and the timers it sets.
//
// Life: "WaitingForPlayer" (the players are told their table and ask for it) -> "WaitingForGame" (the
// count-down) -> "GameRunning" ("GameStart") -> "Turn" (the turns) -> "Result".
class Table {
  public:
    static constexpr const char* kWaitingForPlayer = "WaitingForPlayer";
    static constexpr const char* kWaitingForGame = "WaitingForGame";
    static constexpr const char* kGameRunning = "GameRunning";
    static constexpr const char* kTurn = "Turn";
    static constexpr const char* kResult = "Result";
    // The chairs that 2, 3 and 4 players take.
    static std::vector<int> ChairsFor(int players);

    using ResultHandler = std::function<void(Table&)>;

    // `players` sit on ChairsFor(players.size()) in the order given.
    Table(std::string id, std::shared_ptr<const PoolTemplate> poolTemplate,
          const std::vector<std::shared_ptr<Player>>& players, TableServices services);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    void SetResultHandler(ResultHandler handler) { onResult_ = std::move(handler); }
    // Tells every player his table ("GetTableDetails") and starts waiting for them.
    void Open();

    const std::string& Id() const { return id_; }
    const std::string& TemplateId() const { return template_->templateId; }
    const std::string& Status() const { return status_; }
    bool Finished() const { return status_ == kResult; }
    GameMode Mode() const { return mode_; }
    const LudoGame& Game() const { return game_; }
    // The chair of a player, or -1.
    int ChairOf(std::string_view playerId) const;
    const std::shared_ptr<Player>& PlayerAt(int chair) const {
        return chairs_[static_cast<std::size_t>(chair)];
    }
    std::uint64_t Rolls() const { return rolls_; }
    // The final standing, one line per seated player, once the table has its result.
    const std::vector<std::shared_ptr<RequestResponseModel::WinnerPlayerList>>& Winners() const {
        return winners_;
    }

    // The players' requests; each is for a seated player. Steps that are not his to take (another
    // player's turn, a token that may not move, a second roll) are refused: false, nothing changes.
    void TableDetail(const Player& player);
    bool RollDice(const Player& player);
    bool PlayToken(const Player& player, int token);
    void LeaveTable(const Player& player);
    void Chat(const Player& player, std::string_view text);

    // The table as a message with `action`, the way every message of the table carries it.
    RequestResponseModel::Response Snapshot(const std::string& action) const;

  private:
    void StartWhenEverybodyIsThere();
    void StartCountDown();
    void StartGame();
    void BeginStep();
    void BotRoll();
    void Roll(bool timedOut);
    void Move(int token);
    void PlayFor();
    void Continue();
    void OnTimeout();
    void KnockOut(int chair, bool left);
    void Finish();

    void Broadcast(const std::string& action, const Outbox::Extras& extras = {});
    void SetFlow(double delay, void (Table::*step)());
    void SetDeadline();
    void CancelStepTimers();
    bool IsCurrent(const Player& player) const;
    double MoveTime(int squares) const;
    // Real seconds the client of the token's owner walks it.
    double WalkTime(const TokenMove& move) const;
    std::shared_ptr<RequestResponseModel::TableModel> Model() const;
    std::shared_ptr<RequestResponseModel::Chair> ChairRecord(int chair) const;
    void Log(const std::string& text) const;

    std::string id_;
    std::shared_ptr<const PoolTemplate> template_;
    GameMode mode_;
    TableServices services_;
    WireTime wire_;
    // The template as this table plays and tells it: its times in real seconds.
    PoolTemplate paced_;
    std::array<std::shared_ptr<Player>, 4> chairs_{};
    std::array<std::string, 4> chairStatus_;
    std::array<bool, 4> asked_{};
    std::array<bool, 4> leftEarly_{};
    LudoGame game_;
    FairDice dice_;
    std::string status_ = kWaitingForPlayer;
    std::string sessionId_;
    double pool_ = 0;
    ResultHandler onResult_;

    TimerQueue::Id flowTimer_ = 0;
    TimerQueue::Id deadlineTimer_ = 0;
    TimerQueue::Id limitTimer_ = 0;
    double countDownEnds_ = 0;
    double gameStart_ = 0;
    double gameEnd_ = 0;
    double stepStart_ = 0;
    // Game time at which each chair's client has walked its tokens to where the last moves put them.
    std::array<double, 4> walkEnds_{};
    bool stepRunning_ = false;
    std::uint64_t rolls_ = 0;
    std::vector<RequestResponseModel::TokenMovement> lastMoves_;
    std::vector<std::shared_ptr<RequestResponseModel::WinnerPlayerList>> winners_;
};

}  // namespace ludo::devserver
