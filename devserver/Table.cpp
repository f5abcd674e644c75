/*
 * Runs one pool table as a chain of timed steps. A step changes the game, broadcasts a snapshot
 * and names its successor through SetFlow, which holds one pending step at a time: count-down,
 * start, then rolls and moves until the game is over and Finish sends the result. Players'
 * requests and the turn deadline cut into the chain by cancelling the step timers and acting at
 * once. Snapshots are built from the current members, so state has to be updated before a
 * broadcast. Delays run in game time, while clients are told real seconds.
 */
#include "devserver/Table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "devserver/BotStrategy.h"
#include "devserver/GameRules.h"
#include "devserver/PrizeSplit.h"
#include "platform/Log.h"

namespace ludo::devserver {
namespace {

using RR = RequestResponseModel;

// A seated player who is neither acting nor out: the status the client's board treats as waiting.
constexpr const char* kIdle = "TokenPlayed";

// A limit text that ParseGameMode does not know counts as NoLimit, so the constructor needs no
// error path for it.
GameMode ModeOf(const PoolTemplate& poolTemplate) {
    return ParseGameMode(poolTemplate.limit).value_or(GameMode::NoLimit);
}

std::string Describe(const Player& player) {
    return player.playerName + " (" + player.playerId + ")";
}

// Chat lines are relayed to everybody at the table: control characters go, and so does anything past
// 200 bytes.
std::string CleanChat(std::string_view text) {
    std::string clean;
    for (char c : text.substr(0, 200)) {
        // The cast keeps bytes from 0x80 up, the parts of UTF-8 characters; as a signed char they
        // would be negative and fail the comparison.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
            clean += c;
        }
    }
    return clean;
}

}  // namespace

// A player's place in the list is not his chair number: of two players, the second sits on chair
// 2. Counts other than 2 and 3 give all four chairs, and the constructor fills only as many as
// there are players.
std::vector<int> Table::ChairsFor(int players) {
    switch (players) {
        case 2:
            return {0, 2};
        case 3:
            return {0, 1, 2};
        default:
            return {0, 1, 2, 3};
    }
}

// Members are initialised in the order Table.h declares them, not in the order listed here: mode_
// reads template_, and dice_ and sessionId_ read id_, so those must stay declared first.
Table::Table(std::string id, std::shared_ptr<const PoolTemplate> poolTemplate,
             const std::vector<std::shared_ptr<Player>>& players, TableServices services)
    : id_(std::move(id)),
      template_(std::move(poolTemplate)),
      mode_(ModeOf(*template_)),
      services_(services),
      wire_(services.clock.Speed()),
      paced_(wire_.Shown(*template_)),
      game_(mode_, static_cast<int>(template_->limitValue), ChairsFor(static_cast<int>(players.size()))),
      dice_(services.random.GameSeed(id_), id_),
      sessionId_("S-" + id_),
      pool_(PrizeSplit::PoolPrize(static_cast<int>(players.size()), template_->betAmount)) {
    chairStatus_.fill("None");
    std::vector<int> chairs = ChairsFor(static_cast<int>(players.size()));
    for (std::size_t i = 0; i < players.size() && i < chairs.size(); ++i) {
        auto chair = static_cast<std::size_t>(chairs[i]);
        chairs_[chair] = players[i];
        chairStatus_[chair] = kIdle;
        // In strategy mode the die values are dealt to each seat up front; Roll later takes them
        // from the game instead of throwing.
        if (mode_ == GameMode::StrategyMode) {
            game_.SetStrategyDice(chairs[i],
                                  dice_.StrategyDice(static_cast<int>(template_->limitValue), chairs[i]));
        }
    }
}

// The timer callbacks hold a bare pointer to this table, so all three timers have to go with it,
// and the timer queue must outlive it.
Table::~Table() {
    CancelStepTimers();
    services_.timers.Cancel(limitTimer_);
}

int Table::ChairOf(std::string_view playerId) const {
    for (int chair = 0; chair < 4; ++chair) {
        if (chairs_[chair] && chairs_[chair]->playerId == playerId) {
            return chair;
        }
    }
    return -1;
}

// Each human is sent his table and is expected to come back through TableDetail; the joinWait
// timer starts the count-down without those who do not. A table of bots alone has nobody to wait
// for and counts down at once.
void Table::Open() {
    std::string seated;
    bool humans = false;
    for (const auto& player : chairs_) {
        if (!player) {
            continue;
        }
        if (!seated.empty()) {
            seated += ", ";
        }
        seated += Describe(*player);
        if (player->bot) {
            continue;
        }
        humans = true;
        RR::Response assigned;
        assigned.errorCode = 0;
        assigned.success = true;
        assigned.action = "GetTableDetails";
        assigned.responsePacket->tableId = id_;
        assigned.responsePacket->templateId = TemplateId();
        services_.outbox.ToPlayer(*player, assigned);
    }
    Log("opened for template " + TemplateId() + ": " + seated);
    if (humans) {
        SetFlow(services_.timing.joinWait, &Table::StartCountDown);
    } else {
        StartCountDown();
    }
}

// Answers with a snapshot at any stage, also in the middle of a game. The asked_ mark only matters
// while the table still waits for players.
void Table::TableDetail(const Player& player) {
    int chair = ChairOf(player.playerId);
    if (chair < 0) {
        return;
    }
    asked_[static_cast<std::size_t>(chair)] = true;
    RR::Response detail = Snapshot("TableDetail");
    services_.outbox.ToPlayer(player, detail);
    StartWhenEverybodyIsThere();
}

// Runs after a join and after an early leave. The first human who has neither asked nor left keeps
// the table waiting; bots and early leavers do not. When nobody is missing, the count-down starts
// ahead of the joinWait timer, which SetFlow then replaces.
void Table::StartWhenEverybodyIsThere() {
    if (status_ != kWaitingForPlayer) {
        return;
    }
    for (int c = 0; c < 4; ++c) {
        const auto& seated = chairs_[static_cast<std::size_t>(c)];
        if (seated && !seated->bot && !asked_[static_cast<std::size_t>(c)] &&
            !leftEarly_[static_cast<std::size_t>(c)]) {
            // Those who are here already see the table fill up.
            Broadcast("WaitingForPlayer");
            return;
        }
    }
    StartCountDown();
}

void Table::StartCountDown() {
    // The last join and the joinWait timer both lead here; only the first to arrive may start the
    // count-down.
    if (status_ != kWaitingForPlayer) {
        return;
    }
    status_ = kWaitingForGame;
    countDownEnds_ = services_.clock.Now() + services_.timing.startCountDown;
    Broadcast("WaitingForGame");
    SetFlow(services_.timing.startCountDown, &Table::StartGame);
}

void Table::StartGame() {
    status_ = kGameRunning;
    // Those who left before the start are only marked in leftEarly_ until now; the game has to
    // hear of them before it starts.
    for (int chair = 0; chair < 4; ++chair) {
        if (leftEarly_[static_cast<std::size_t>(chair)]) {
            game_.KnockOut(chair);
        }
    }
    game_.Start();
    gameStart_ = services_.clock.Now();
    for (int chair = 0; chair < 4; ++chair) {
        if (chairs_[static_cast<std::size_t>(chair)] && !chairs_[static_cast<std::size_t>(chair)]->bot) {
            // startShow is in real seconds and is converted to game time. It holds back a human's
            // first move step until his client has shown the start.
            walkEnds_[static_cast<std::size_t>(chair)] = gameStart_ + wire_.Game(services_.timing.startShow);
        }
    }
    if (mode_ == GameMode::TimeLimit) {
        // The limit comes from template_, in game time, not from the real seconds of paced_. The
        // callback only tells the game; Finish follows from a later step, so the step in progress
        // keeps its timers.
        limitTimer_ = services_.timers.At(gameStart_ + template_->limitValue, [this] {
            limitTimer_ = 0;
            game_.TimeUp();
            Log("the time is up");
        });
    }
    // The commitment goes out before the first roll and Finish reveals the seed, so a client can
    // compare the two.
    Broadcast("GameStart", {{"diceCommitment", Outbox::Quoted(FairDice::Commitment(dice_.SeedBytes()))}});
    Log("GameStart, " + std::string(GameModeName(mode_)) + ", pool prize " + std::to_string(pool_));
    // Early leavers may have decided the game already; then the result takes the place of the
    // first turn.
    SetFlow(services_.timing.firstTurnDelay, game_.IsOver() ? &Table::Finish : &Table::BeginStep);
}

// Opens the roll or move step of the current chair. It can be entered from a timer, so it reads
// the phase afresh, and a phase that awaits neither roll nor move changes nothing.
void Table::BeginStep() {
    LudoGame::Phase phase = game_.CurrentPhase();
    if (phase == LudoGame::Phase::Over) {
        Finish();
        return;
    }
    if (phase != LudoGame::Phase::AwaitRoll && phase != LudoGame::Phase::AwaitMove) {
        return;
    }
    int chair = game_.CurrentChair();
    const double now = services_.clock.Now();
    // A human's move step waits until his client has walked his tokens, so that watching does not
    // use up his turn time. With a walk ending at 12.5 and now at 11, the step tries again after
    // 1.5. Bots' entries stay 0 and never wait.
    if (phase == LudoGame::Phase::AwaitMove && walkEnds_[static_cast<std::size_t>(chair)] > now) {
        SetFlow(walkEnds_[static_cast<std::size_t>(chair)] - now, &Table::BeginStep);
        return;
    }
    status_ = kTurn;
    for (int c = 0; c < 4; ++c) {
        if (chairs_[static_cast<std::size_t>(c)] && chairStatus_[static_cast<std::size_t>(c)] != "KnockOut") {
            chairStatus_[static_cast<std::size_t>(c)] = kIdle;
        }
    }
    bool roll = phase == LudoGame::Phase::AwaitRoll;
    std::string action = roll ? "DiceTurn" : "TokenTurn";
    chairStatus_[static_cast<std::size_t>(chair)] = action;
    stepStart_ = now;
    stepRunning_ = true;
    Broadcast(action);
    SetDeadline();
    // The bot's thinking runs beside the deadline; whichever fires first plays, and Roll or Move
    // cancels the other.
    if (chairs_[static_cast<std::size_t>(chair)]->bot) {
        double think = services_.random.Uniform(services_.timing.botThinkMin, services_.timing.botThinkMax);
        SetFlow(think, roll ? &Table::BotRoll : &Table::PlayFor);
    }
}

// SetFlow takes steps without arguments, so this stands in for Roll(false).
void Table::BotRoll() {
    Roll(false);
}

// Rolls for the current chair, whether by request, bot or missed deadline. Without a movable token
// the turn goes on to Continue. Otherwise a roll in time leads to BeginStep and a fresh deadline
// for the move, while a timed-out one goes straight to PlayFor, so that one silence costs one life
// and not two.
void Table::Roll(bool timedOut) {
    int chair = game_.CurrentChair();
    int value = 0;
    if (mode_ == GameMode::StrategyMode) {
        value = game_.NextStrategyDie().value_or(0);
    } else {
        // Rolls are numbered from 1. rolls_ grows only once the game accepts the value, so the
        // rollNumber sent below is the number used here.
        value = dice_.Roll(rolls_ + 1);
    }
    LudoGame::RollResult roll = game_.Roll(value);
    if (!roll.accepted) {
        Log("no die value left for chair " + std::to_string(chair) + "; the game ends");
        Finish();
        return;
    }
    ++rolls_;
    CancelStepTimers();
    stepRunning_ = false;
    Broadcast("DiceRolled", {{"rollNumber", std::to_string(rolls_)}, {"rollChairId", std::to_string(chair)}});
    Log("chair " + std::to_string(chair) + " rolled " + std::to_string(value) +
        (timedOut ? " (played for)" : ""));
    if (roll.movable.empty()) {
        chairStatus_[static_cast<std::size_t>(chair)] = kIdle;
        SetFlow(services_.timing.diceShow, &Table::Continue);
    } else {
        SetFlow(services_.timing.diceShow, timedOut ? &Table::PlayFor : &Table::BeginStep);
    }
}

// Chooses a move for a bot or for a player whose time ran out. The phase is checked again because
// the game may have moved on while the timer was pending.
void Table::PlayFor() {
    if (game_.CurrentPhase() != LudoGame::Phase::AwaitMove) {
        return;
    }
    std::optional<int> token =
        BotStrategy::Choose(game_.State(), game_.CurrentChair(), game_.Die(), game_.Movable());
    if (token) {
        Move(*token);
    }
}

void Table::Move(int token) {
    int chair = game_.CurrentChair();
    MoveResult move = game_.Play(token);
    // A refused token returns before the timers are touched, so the step and its deadline run on.
    if (!move.valid) {
        return;
    }
    CancelStepTimers();
    stepRunning_ = false;
    chairStatus_[static_cast<std::size_t>(chair)] = kIdle;
    lastMoves_.clear();
    // The first movement is the played token; others may belong to other chairs, so the owner is
    // looked up for each.
    for (const TokenMove& m : move.movements) {
        lastMoves_.push_back({m.chair, m.token, m.from, m.score, m.to});
        if (!chairs_[static_cast<std::size_t>(m.chair)]->bot) {
            double& ends = walkEnds_[static_cast<std::size_t>(m.chair)];
            // The later end wins, since a client may still be walking tokens from an earlier move.
            ends = std::max(ends, services_.clock.Now() + wire_.Game(WalkTime(m)));
        }
    }
    Broadcast("TokenPlayed");
    const TokenMove& own = move.movements.front();
    Log("chair " + std::to_string(chair) + " moved token " + std::to_string(token) + " from " +
        std::to_string(own.from) + " to " + std::to_string(own.to) +
        (move.captured > 0 ? ", capturing " + std::to_string(move.captured) : ""));
    // Emptied after its one broadcast, or later snapshots would carry the same movements again.
    lastMoves_.clear();
    // From 5 to 9 is 4 squares; a negative start counts one extra, so from -1 to 0 is 1.
    SetFlow(MoveTime(own.to - std::max(own.from, 0) + (own.from < 0 ? 1 : 0)), &Table::Continue);
}

void Table::Continue() {
    if (!game_.Advance()) {
        Finish();
        return;
    }
    BeginStep();
}

// A missed deadline costs a life. With lives left, the table rolls or moves in the player's place;
// with the last one gone, he is announced as out and play goes on after a pause.
void Table::OnTimeout() {
    if (!stepRunning_) {
        return;
    }
    int chair = game_.CurrentChair();
    stepRunning_ = false;
    if (game_.LoseLife(chair)) {
        Log("chair " + std::to_string(chair) + " lost his last life");
        KnockOut(chair, false);
        CancelStepTimers();
        SetFlow(services_.timing.knockOutPause, &Table::Continue);
        return;
    }
    Log("chair " + std::to_string(chair) + " let his time run out (" +
        std::to_string(game_.Seat(chair).livesLost) + " lives lost)");
    if (game_.CurrentPhase() == LudoGame::Phase::AwaitRoll) {
        Roll(true);
    } else {
        PlayFor();
    }
}

void Table::LeaveTable(const Player& player) {
    int chair = ChairOf(player.playerId);
    if (chair < 0) {
        return;
    }
    RR::Response left;
    left.errorCode = 0;
    left.success = true;
    left.action = "LeaveTable";
    left.responsePacket->tableId = id_;
    // The leaver gets his answer even when the table is finished or he is already out; the others
    // are told only if his leaving changes something.
    services_.outbox.ToPlayer(player, left);
    auto index = static_cast<std::size_t>(chair);
    if (Finished() || chairStatus_[index] == "KnockOut") {
        return;
    }
    Log(Describe(player) + " left");
    if (status_ == kWaitingForPlayer || status_ == kWaitingForGame) {
        // The game has not started, so the leave is only noted for StartGame. He may have been the
        // last one awaited, hence the new check.
        leftEarly_[index] = true;
        chairStatus_[index] = "KnockOut";
        Broadcast("SeatLeaved");
        StartWhenEverybodyIsThere();
        return;
    }
    // The game may leave the seat in play, and then nothing is announced. Only when it reports an
    // end is the pending step replaced by Continue; otherwise the running timers stay.
    bool ended = game_.KnockOut(chair);
    if (!game_.Seat(chair).knockedOut) {
        return;
    }
    KnockOut(chair, true);
    if (ended) {
        CancelStepTimers();
        stepRunning_ = false;
        SetFlow(services_.timing.knockOutPause, &Table::Continue);
    }
}

// Only marks and announces; callers have already taken the seat out of the game itself.
void Table::KnockOut(int chair, bool left) {
    auto index = static_cast<std::size_t>(chair);
    chairStatus_[index] = "KnockOut";
    RR::Response notice = Snapshot("InfoMessage");
    notice.responsePacket->whoLeftGameChairId = chair;
    auto& model = *notice.responsePacket->messageModel;
    model.messageType = "KnockOut";
    model.messageTitle = "Knocked out";
    model.messageBody =
        chairs_[index]->playerName + (left ? " left the game." : " missed three turns and is out.");
    services_.outbox.ToTable(id_, notice);
}

void Table::Chat(const Player& player, std::string_view text) {
    std::string clean = CleanChat(text);
    // A line of nothing but control characters ends up empty and is dropped without an answer.
    if (clean.empty()) {
        return;
    }
    RR::Response line;
    line.errorCode = 0;
    line.success = true;
    line.action = "MessageReceived";
    line.responsePacket->tableId = id_;
    line.responsePacket->messageSenderId = player.playerId;
    line.responsePacket->messageSenderName = player.playerName;
    line.responsePacket->message = clean;
    services_.outbox.ToTable(id_, line);
}

bool Table::IsCurrent(const Player& player) const {
    int chair = ChairOf(player.playerId);
    // The test against 0 keeps somebody without a chair, who gets -1, from passing as current.
    return chair >= 0 && chair == game_.CurrentChair();
}

bool Table::RollDice(const Player& player) {
    // stepRunning_ is false from a roll until the next BeginStep, so a second request while the
    // die is being shown is refused.
    if (status_ != kTurn || !stepRunning_ || !IsCurrent(player) ||
        game_.CurrentPhase() != LudoGame::Phase::AwaitRoll) {
        return false;
    }
    Roll(false);
    return true;
}

bool Table::PlayToken(const Player& player, int token) {
    if (status_ != kTurn || !stepRunning_ || !IsCurrent(player) ||
        game_.CurrentPhase() != LudoGame::Phase::AwaitMove) {
        return false;
    }
    const auto& movable = game_.Movable();
    if (std::find(movable.begin(), movable.end(), token) == movable.end()) {
        return false;
    }
    Move(token);
    return true;
}

// Several paths can end the game; the status check makes sure that the result is worked out and
// handed on once.
void Table::Finish() {
    if (Finished()) {
        return;
    }
    status_ = kResult;
    CancelStepTimers();
    stepRunning_ = false;
    services_.timers.Cancel(limitTimer_);
    limitTimer_ = 0;
    // Freezes the elapsed time that later snapshots report.
    gameEnd_ = services_.clock.Now();
    std::vector<Standing> standings = game_.Standings();
    PrizeSplit::Result prizes = PrizeSplit::Split(pool_, template_->everyWinnerWinningPercentage, standings);
    std::string summary;
    for (const Standing& standing : standings) {
        const Player& player = *chairs_[static_cast<std::size_t>(standing.chair)];
        auto line = std::make_shared<RR::WinnerPlayerList>();
        // A knocked-out player is sent -1 in place of his score; a chair without an entry in the
        // amounts wins 0.
        line->countScore = standing.knockedOut ? "-1" : std::to_string(standing.score);
        line->winningPosition = standing.place;
        auto amount = prizes.amounts.find(standing.chair);
        line->winningAmount = amount == prizes.amounts.end() ? 0 : amount->second;
        line->playerId = player.playerId;
        line->playerName = player.playerName;
        line->userName = player.userName;
        line->avatar = player.avatar;
        winners_.push_back(line);
        if (!summary.empty()) {
            summary += ", ";
        }
        summary += std::to_string(standing.place);
        summary += ". ";
        summary += player.playerName;
        summary += ' ';
        summary += line->countScore;
        char won[40];
        std::snprintf(won, sizeof won, " (%.2f)", line->winningAmount);
        summary += won;
    }
    if (prizes.tie) {
        RR::Response tie = Snapshot("InfoMessage");
        auto& model = *tie.responsePacket->messageModel;
        model.messageType = "Tie";
        model.messageTitle = "It\u2019s a tie!";
        model.messageBody = "Players share a paid place and split its prize.";
        services_.outbox.ToTable(id_, tie);
    }
    Broadcast("Result", {{"diceSeed", Outbox::Quoted(FairDice::ToHex(dice_.SeedBytes()))}});
    Log("Result after " + std::to_string(rolls_) + " rolls: " + summary);
    // Called last, when winners_ is filled and the Result message has been passed to the outbox.
    if (onResult_) {
        onResult_(*this);
    }
}

void Table::Broadcast(const std::string& action, const Outbox::Extras& extras) {
    RR::Response message = Snapshot(action);
    services_.outbox.ToTable(id_, message, extras);
}

void Table::SetFlow(double delay, void (Table::*step)()) {
    services_.timers.Cancel(flowTimer_);
    flowTimer_ = services_.timers.At(services_.clock.Now() + delay, [this, step] {
        // Cleared before the step runs, because the step may set a new timer whose id must not be
        // overwritten.
        flowTimer_ = 0;
        (this->*step)();
    });
}

void Table::SetDeadline() {
    services_.timers.Cancel(deadlineTimer_);
    // turnTime in paced_ is in real seconds, the clock in game time, hence the conversion.
    deadlineTimer_ = services_.timers.At(services_.clock.Now() + wire_.Game(paced_.turnTime), [this] {
        deadlineTimer_ = 0;
        OnTimeout();
    });
}

// Leaves limitTimer_ alone, since the time limit spans the whole game; Finish and the destructor
// cancel that one.
void Table::CancelStepTimers() {
    services_.timers.Cancel(flowTimer_);
    services_.timers.Cancel(deadlineTimer_);
    flowTimer_ = 0;
    deadlineTimer_ = 0;
}

double Table::WalkTime(const TokenMove& move) const {
    const TableTiming& timing = services_.timing;
    // A token that goes backwards was knocked back and takes a fixed time, whatever the distance.
    if (move.to < move.from) {
        return timing.knockBackWalk;
    }
    const int squares = move.to - std::max(move.from, 0) + (move.from < 0 ? 1 : 0);
    return timing.walkPerSquare * squares + timing.walkRest;
}

double Table::MoveTime(int squares) const {
    return services_.timing.moveRest + services_.timing.movePerSquare * squares;
}

RequestResponseModel::Response Table::Snapshot(const std::string& action) const {
    RR::Response message;
    message.errorCode = 0;
    message.success = true;
    message.action = action;
    auto& packet = *message.responsePacket;
    packet.tableId = id_;
    packet.templateId = TemplateId();
    packet.tableModel = Model();
    packet.template_->playerCount = template_->playerCount;
    packet.template_->betAmount = template_->betAmount;
    packet.template_->feeAmount = template_->feeAmount;
    return message;
}

std::shared_ptr<RequestResponseModel::TableModel> Table::Model() const {
    auto model = std::make_shared<RR::TableModel>();
    double now = services_.clock.Now();
    const TableTiming& timing = services_.timing;
    model->diceNumber = game_.Die();
    if (mode_ == GameMode::TurnLimit || mode_ == GameMode::StrategyMode) {
        model->roundCompleted = static_cast<float>(game_.RoundsCompleted());
    }
    bool started = status_ == kGameRunning || status_ == kTurn || status_ == kResult;
    if (mode_ == GameMode::TimeLimit && started) {
        double elapsed = wire_.Real((Finished() ? gameEnd_ : now) - gameStart_);
        // Whole seconds, capped at the limit: with a limit of 60, 12.9 shows as 12 and 61.7 as 60.
        model->completedTimeInSeconds =
            static_cast<float>(std::floor(std::min<double>(elapsed, paced_.limitValue)));
    }
    model->gameSessionId = sessionId_;
    model->gamePoolPrize = pool_;
    model->tableStatus = status_;

    auto& config = *model->tableConfig;
    config.turnTime = paced_.turnTime;
    config.playerCount = paced_.playerCount;
    config.totalNumberOfWinners = paced_.totalNumberOfWinners;
    config.limitValue = paced_.limitValue;
    config.betAmount = paced_.betAmount;
    config.feeAmount = paced_.feeAmount;
    config.limit = paced_.limit;
    config.everyWinnerWinningPercentage = paced_.everyWinnerWinningPercentage;

    // The client watches for silence for `counter` + 20 seconds: as long as the table may stay quiet.
    // Like every time the table sends, these are real seconds.
    if (status_ == kWaitingForPlayer) {
        model->customTimer->counter =
            static_cast<int>(std::ceil(wire_.Real(timing.joinWait + timing.startCountDown)));
    } else if (status_ == kWaitingForGame) {
        // Rounded up, so 2.1 seconds left shows as 3 and 0 appears only when the time is over.
        int left = static_cast<int>(std::ceil(wire_.Real(std::max(0.0, countDownEnds_ - now))));
        model->customTimer->countDown = left;
        model->customTimer->counter = left;
    } else {
        // Room for a full roll step and a full move step: a turnTime of 15 gives 40.
        model->customTimer->counter = 2 * paced_.turnTime + 10;
    }
    if (stepRunning_) {
        // With a turnTime of 15, 4.7 seconds used gives counter 4 and countDown 11; past the end
        // they stay at 15 and 0.
        int used = static_cast<int>(std::floor(wire_.Real(std::max(0.0, now - stepStart_))));
        model->tableTurnTimer->counter = std::min(used, paced_.turnTime);
        model->tableTurnTimer->countDown = std::max(0, paced_.turnTime - used);
    }

    // Empty chairs are listed too, so a record's position in the list equals its chair number.
    model->chairs.clear();
    for (int chair = 0; chair < 4; ++chair) {
        model->chairs.push_back(ChairRecord(chair));
    }
    model->winnerPlayerList = winners_;
    for (const auto& move : lastMoves_) {
        model->tokenMovements.push_back(std::make_shared<RR::TokenMovement>(move));
    }
    model->firstToActChairId = game_.FirstToAct();
    model->lastToActChairId = game_.LastToAct();
    return model;
}

std::shared_ptr<RequestResponseModel::Chair> Table::ChairRecord(int chair) const {
    auto record = std::make_shared<RR::Chair>();
    record->index = chair;
    auto index = static_cast<std::size_t>(chair);
    const auto& player = chairs_[index];
    if (!player) {
        return record;
    }
    const SeatState& seat = game_.Seat(chair);
    record->countScore = game_.Score(chair);
    record->autoPlayCount = seat.livesLost;
    // leftEarly_ is asked as well, because before the start the game does not yet know that the
    // seat is out.
    record->playerStatus = seat.knockedOut || leftEarly_[index] ? "KnockOut" : chairStatus_[index];
    record->playerModel->playerId = player->playerId;
    record->playerModel->avatar = player->avatar;
    record->playerModel->userName = player->userName;
    record->playerModel->playerName = player->playerName;
    for (int token = 0; token < 4; ++token) {
        auto entry = std::make_shared<RR::TokenList>();
        entry->tokenIndex = token;
        entry->tokenPosition = seat.positions[static_cast<std::size_t>(token)];
        entry->tokenScore = GameRules::TokenScore(entry->tokenPosition);
        record->tokenList.push_back(entry);
    }
    if (mode_ == GameMode::StrategyMode) {
        record->preDefinedStrategyDiceMoves = game_.RemainingStrategyDice(chair);
    }
    return record;
}

void Table::Log(const std::string& text) const {
    if (services_.logEvents) {
        // The qualified name is needed: inside the class, plain Log means this method.
        ludo::Log::Info("[table " + id_ + "] " + text);
    }
}

}  // namespace ludo::devserver
