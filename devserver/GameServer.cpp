/*
 * Takes the players' requests, finds out who sent each one and passes it to a waiting pool or a
 * table. Dispatch runs on the server's own loop, which keeps the pools, the seat bookkeeping and
 * the payments; a table lives on a TableLoop, and steps reach it as posted jobs. Pools hand their
 * groups to FormTable, and finished tables come back to OnResult by way of Home. With a registry,
 * several servers share one store, and a request is forwarded to the server that holds the
 * player's seat. HandleSeated uses seats_ to reach a table's loop without passing through the
 * server's.
 */
#include "devserver/GameServer.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/Log.h"
#include "platform/codec/Base64.h"
#include "platform/codec/JsonMapper.h"

namespace ludo::devserver {

using RR = RequestResponseModel;

namespace {

// The refusal of a pool that the player cannot pay the entry of.
constexpr const char* kBalanceTooLow = "Your balance is too low for this table.";
// How often, in real seconds, a server among others gives back the entries of servers that are gone.
constexpr double kSweepInterval = 30;

// Dispatch and OwnerOf both go by this list: an action in it is routed by the tag in its table id,
// and not by the player's home server.
bool IsTableAction(std::string_view action) {
    return action == "TableDetail" || action == "RollDice" || action == "PlayToken" ||
           action == "LeaveTable" || action == "TakeSeat" || action == "LeaveSeat" || action == "SendMessage";
}

std::shared_ptr<AccountStore> OwnOrPrivateStore(std::shared_ptr<AccountStore> given) {
    if (given) {
        return given;
    }
    std::string error;
    std::shared_ptr<AccountStore> memory = AccountStore::Open({}, error);
    if (!memory) {
        // The constructor that calls this has no other way to report a failure.
        throw std::runtime_error("no store in memory: " + error);
    }
    return memory;
}

// A text from a request as it may appear in a log line: at most 40 bytes, control characters (a forged
// line break, say) shown as '?'.
std::string Printable(std::string_view text) {
    std::string shown(text.substr(0, 40));
    for (char& c : shown) {
        // The cast matters where char is signed: a byte of 0x80 or more would count as negative,
        // thus below 0x20, and UTF-8 letters would turn into '?'.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return shown;
}

}  // namespace

GameServer::GameServer(GameClock& clock, MessageSink& sink, ServerSettings settings, Options options)
    : clock_(clock),
      sink_(sink),
      settings_(std::move(settings)),
      options_(std::move(options)),
      outbox_(sink),
      random_(options_.seed),
      accounts_(OwnOrPrivateStore(options_.accounts)),
      key_(options_.credentials ? options_.credentials
                                : std::make_shared<const CredentialKey>(CredentialKey::Random())),
      cashier_(*accounts_, options_.registry.get()),
      users_(random_, *accounts_, *key_, options_.tokenLifetime) {
    // A seated player's new token is the one his table's requests come with from now on; the old one is
    // no longer known.
    users_.SetGrantHandler([this](const Player& player) { IndexSeat(player.playerId); });
    // Tables that were running when the server stopped have no result to pay: their entries go back.
    cashier_.RefundUnfinished(true);
    // This first call also starts the repetition, since SweepGoneServers sets its own next timer.
    // A server without a registry has no others to clean up after.
    if (options_.registry) {
        SweepGoneServers();
    }
    // Without threaded loops there is one loop that works with the server's own clock, timers,
    // outbox and random source, so the rest of the code can post to a loop in either case.
    if (options_.loops <= 0) {
        loops_.push_back(std::make_unique<TableLoop>(Services()));
    }
    for (int index = 0; index < options_.loops; ++index) {
        std::optional<std::uint64_t> seed;
        if (options_.seed) {
            // Each loop draws from a seed of its own, so that the tables of two loops do not roll
            // alike: with seed 7 the server itself uses 7, loop 0 uses 8 and loop 1 uses 9.
            seed = *options_.seed + 1 + static_cast<std::uint64_t>(index);
        }
        loops_.push_back(std::make_unique<TableLoop>(
            TableLoop::Threaded{clock_, sink, options_.timing, seed, options_.logEvents,
                                "ludo-tables-" + std::to_string(index)}));
    }
}

GameServer::~GameServer() {
    // The loops end first, and their tables with them; tables and pools cancel their timers as they
    // go, so they go before the timers do.
    StopLoops();
    loops_.clear();
    tables_.clear();
    pools_.clear();
}

// SetHome has to come before this when the loops are threaded; otherwise Home would run OnResult
// on the table's thread, beside the server's loop.
void GameServer::StartLoops() {
    for (auto& loop : loops_) {
        loop->Start();
    }
}

void GameServer::StopLoops() {
    for (auto& loop : loops_) {
        loop->Stop();
    }
}

// Runs a job on the server's loop, or at once on the calling thread when no home was set, as for a
// server driven by a single thread.
void GameServer::Home(std::function<void()> job) {
    if (home_) {
        home_(std::move(job));
    } else {
        job();
    }
}

// The services of the server's own loop. The pools run on these even when the tables have threads
// of their own.
TableServices GameServer::Services() {
    return TableServices{clock_, timers_, outbox_, random_, options_.timing, options_.logEvents};
}

void GameServer::Log(const std::string& text) const {
    if (options_.logEvents) {
        ludo::Log::Info(text);
    }
}

// A request that cannot be parsed still counts as both received and refused, so the statistics
// show it although nobody can be answered.
void GameServer::HandleRequest(std::string_view json) {
    JsonReadStatus status;
    auto request = JsonMapper::Parse<RR::GamePlayRequest>(json, &status);
    if (!request) {
        ++requests_;
        ++refused_;
        // The text is not logged: a request carries the sender's access token.
        ludo::Log::Warning("dropped an unreadable request: " + status.error);
        return;
    }
    Handle(*request);
}

// A negative `arrived` means that the request is not timed. Dispatch returns true when a table's
// loop has taken the request over, and then PostStep records the time after the step has run.
void GameServer::Handle(const RR::GamePlayRequest& request, double arrived) {
    // A table's request is answered on the table's loop, which records its time there.
    if (!Dispatch(request, arrived) && latency_ != nullptr && arrived >= 0) {
        latency_->RecordSince(arrived);
    }
}

// The order of the checks matters: first who the sender is, then which server answers him, then
// whether his token still holds, and only then what he wants.
bool GameServer::Dispatch(const RR::GamePlayRequest& request, double arrived) {
    ++requests_;
    UserDirectory::Access access = UserDirectory::Access::Unknown;
    // Tokens age in real time, so neither the game speed nor a pause changes how long one lasts.
    // An expired token still yields its player, who is needed to address the refusal.
    std::shared_ptr<Player> player = users_.ByToken(request.authorization, clock_.RealNow(), access);
    if (access == UserDirectory::Access::Unknown) {
        ++refused_;
        // Without a known user there is nobody to answer: his routing key is not in the request.
        ludo::Log::Warning("dropped \"" + Printable(request.action) + "\" with an unknown access token");
        return false;
    }
    // The server of his table or pool seat answers him, a refusal included, so that everything he
    // hears comes in the order of its time stamps.
    if (std::string owner = OwnerOf(*player, request, access == UserDirectory::Access::Valid);
        !owner.empty()) {
        // The whole request goes on, token included, so that the other server can tell for itself
        // who sent it.
        sink_.Forward(owner, JsonMapper::Serialize(request));
        return false;
    }
    if (access == UserDirectory::Access::Expired) {
        Refuse(*player, request, "Unauthorised Access");
        return false;
    }
    const std::string& action = request.action;
    if (action == "JoinTemplatePool") {
        JoinPool(player, request);
    } else if (action == "UnJoinTemplatePool") {
        LeavePool(player, request);
    } else if (action == "Pong") {
        // A Pong matters only to a player who waits in a pool; from anyone else it is ignored
        // without a refusal.
        if (Pool* pool = PoolOf(player->playerId)) {
            pool->Heard(*player);
        }
    } else if (IsTableAction(action)) {
        return TableRequest(player, request, arrived);
    } else if (action == "GetTableToJoin" || action == "WalletDetail" || action == "Subscribe" ||
               action == "UnSubscribe") {
        // These actions are known but have no effect, so they are logged and not counted as
        // refused, unlike the unknown ones below.
        Log("\"" + action + "\" from " + player->playerId + " is not served here");
    } else {
        ++refused_;
        ludo::Log::Warning("dropped an unknown action \"" + Printable(action) + "\" from " +
                           player->playerId);
    }
    return false;
}

// Names the server that must handle the request, or gives an empty string when this one does.
// `mayClaim` is false for an expired token, so that such a join looks up the player's home but
// does not claim one.
std::string GameServer::OwnerOf(const Player& player, const RR::GamePlayRequest& request, bool mayClaim) {
    const ServerRegistry* registry = options_.registry.get();
    if (registry == nullptr) {
        return {};
    }
    const std::string& action = request.action;
    std::string owner;
    if (IsTableAction(action)) {
        // The tag is part of the table id, so this takes no look into the store. An id of another
        // shape gives no owner and is then refused here.
        owner = TagOfTable(request.tableId);
    } else if (action == "JoinTemplatePool" || action == "UnJoinTemplatePool" || action == "Pong") {
        // A player who waits or sits here is this server's already, which saves asking the store
        // on each Pong.
        if (PoolOf(player.playerId) != nullptr || OpenTableOf(player.playerId) != nullptr) {
            return {};
        }
        if (action == "JoinTemplatePool" && mayClaim) {
            // The first server to take his join keeps his pool seat and his table.
            owner = accounts_->ClaimHome(player.playerId, registry->Tag(),
                                         [registry](const std::string& tag) { return registry->Alive(tag); });
        } else {
            // Leaving a pool, a Pong or a join with an expired token must not make this server his
            // home, so the claim is only read.
            owner = accounts_->HomeOf(player.playerId).value_or("");
        }
    }
    // A gone server's requests are answered here: its tables are no more.
    return owner.empty() || owner == registry->Tag() || !registry->Alive(owner) ? std::string() : owner;
}

// With a registry the table id carries the server's tag, which is how OwnerOf finds the server
// again. With the tag 3fa2 and a random id 0123456789ab the table is T3fa2456789ab: the first four
// random digits give way to the tag.
std::string GameServer::NewTableId() {
    if (!options_.registry) {
        return random_.Id("T");
    }
    // "T", this server's tag and eight more hex digits: twelve, as a table id always had.
    return "T" + options_.registry->Tag() + random_.Id("").substr(4);
}

std::string GameServer::TagOfTable(std::string_view tableId) const {
    // The length is checked first, so that the index and the substr after it stay within the text.
    // 13 is the T, four digits of tag and eight of the table's own.
    if (tableId.size() != 13 || tableId[0] != 'T' || !ServerRegistry::IsTag(tableId.substr(1, 4))) {
        return {};
    }
    return std::string(tableId.substr(1, 4));
}

// Gives back the claim that OwnerOf made with ClaimHome, so that the player's next join may be
// taken by another server. Call it once he has neither a pool seat nor an open table here.
void GameServer::LeftHome(const std::string& playerId) {
    if (options_.registry) {
        accounts_->LeaveHome(playerId, options_.registry->Tag());
    }
}

void GameServer::SweepGoneServers() {
    cashier_.RefundUnfinished(false);
    // The timers run on game time, so the real interval is multiplied by the speed: at speed 4 the
    // 30 real seconds are 120 game seconds. While the clock is paused, the sweep waits too.
    timers_.At(clock_.Now() + kSweepInterval * clock_.Speed(), [this] { SweepGoneServers(); });
}

// Counts the refusal and answers with the request's own action, table and template, so that the
// client can tell which request failed. It goes through ToPlayer to keep its place among the
// table's messages.
void GameServer::Refuse(const Player& player, const RR::GamePlayRequest& request, const std::string& text) {
    ++refused_;
    RR::Response failure;
    failure.errorCode = 1;
    failure.success = false;
    failure.message = text;
    failure.action = request.action;
    failure.responsePacket->tableId = request.tableId;
    failure.responsePacket->templateId = request.templateId;
    ToPlayer(player, std::move(failure));
    Log("refused \"" + Printable(request.action) + "\" of " + player.playerId + ": " + text);
}

void GameServer::ToPlayer(const Player& player, RR::Response message) {
    std::string tableId;
    const TableRecord* table = OpenTableOf(player.playerId, &tableId);
    // The shared pointer goes into the job below, because the `player` reference need not live
    // until the table's loop gets to it.
    std::shared_ptr<Player> seated = table != nullptr ? users_.ById(player.playerId) : nullptr;
    if (!seated) {
        outbox_.ToPlayer(player, message);
        return;
    }
    // A seated player also hears from his table's loop: the message goes out there, stamped in turn
    // with the table's own, since the client drops a message stamped before one it has taken.
    TableLoop* loop = table->loop;
    loop->Post([loop, seated, message = std::move(message)]() mutable {
        loop->Services().outbox.ToPlayer(*seated, message);
    });
}

// FormTable turns a player away long after his join request is gone, so a request with the fields
// that Refuse reads is made up for him.
void GameServer::RefuseJoin(const Player& player, const std::string& templateId, const std::string& text) {
    RR::GamePlayRequest request;
    request.action = "JoinTemplatePool";
    request.templateId = templateId;
    Refuse(player, request, text);
}

// Puts the player into the pool of the template he asks for. A seat at an open table comes before
// the balance check: that entry is already paid, and a balance that is now too low must not keep
// him from his game.
void GameServer::JoinPool(const std::shared_ptr<Player>& player, const RR::GamePlayRequest& request) {
    std::shared_ptr<const PoolTemplate> poolTemplate = settings_.Find(request.templateId);
    if (!poolTemplate) {
        Refuse(*player, request, "Invalid table selection.");
        return;
    }
    std::string tableId;
    if (const TableRecord* table = OpenTableOf(player->playerId, &tableId)) {
        // He has a table already (a second launch, or a reconnection): send him back to it.
        RR::Response assigned;
        assigned.errorCode = 0;
        assigned.success = true;
        assigned.action = "GetTableDetails";
        assigned.responsePacket->tableId = tableId;
        assigned.responsePacket->templateId = table->templateId;
        ToPlayer(*player, std::move(assigned));
        return;
    }
    // Nothing is taken yet. FormTable takes the entry when the table opens and turns away whoever
    // can no longer pay by then.
    if (!cashier_.CanPay(*player, *poolTemplate)) {
        Refuse(*player, request, kBalanceTooLow);
        return;
    }
    Pool* current = PoolOf(player->playerId);
    // A player waits in one pool at a time, so joining another leaves the first. Pools are held by
    // pointer and keep their address, which makes the comparison valid; a second join of the same
    // pool skips the leave.
    if (current != nullptr && current != &PoolFor(poolTemplate)) {
        current->Leave(*player, false);
    }
    PoolFor(poolTemplate).Join(player);
}

void GameServer::LeavePool(const std::shared_ptr<Player>& player, const RR::GamePlayRequest& request) {
    // Looked up and not made with PoolFor, so that a template id from a request does not create a
    // pool.
    auto pool = pools_.find(request.templateId);
    if (pool != pools_.end() && pool->second->Leave(*player, true)) {
        LeftHome(player->playerId);
        return;
    }
    RR::Response left;
    left.errorCode = 0;
    left.success = true;
    left.action = "UnJoinTemplatePool";
    left.responsePacket->templateId = request.templateId;
    // Formed into a table a moment ago: leaving the pool now leaves that table, and the answer follows
    // the table's last words to him on its loop.
    std::string tableId;
    if (const TableRecord* table = OpenTableOf(player->playerId, &tableId);
        table != nullptr && table->templateId == request.templateId) {
        TableLoop* loop = table->loop;
        // The -1 keeps this step out of the latency record; the request is timed in Handle, since
        // Dispatch returns false for it.
        AtTable(
            tableId, [player](Table& open) { open.LeaveTable(*player); }, -1);
        StandUp(player->playerId);
        // Posted to the same loop after the leave, so the answer follows what the table sends him.
        // ToPlayer would not do here: after StandUp he no longer counts as seated, and the message
        // would go out through the server's own outbox.
        loop->Post([loop, player, left = std::move(left)]() mutable {
            loop->Services().outbox.ToPlayer(*player, left);
        });
    } else {
        // A player who was neither in that pool nor at such a table still hears success: he is out
        // of it, as he asked.
        ToPlayer(*player, std::move(left));
    }
    // He may still wait in another pool or sit at a table of another template, and then this
    // server stays his home.
    if (PoolOf(player->playerId) == nullptr && OpenTableOf(player->playerId) == nullptr) {
        LeftHome(player->playerId);
    }
}

bool GameServer::TableRequest(const std::shared_ptr<Player>& player, const RR::GamePlayRequest& request,
                              double arrived) {
    // A table's chairs keep their names after a leave and through the result window, so a player
    // who has left can still ask for the table until its record goes.
    const std::string& id = request.tableId;
    // Only a table of this server can be served here: another server's that reaches it is gone.
    if (tables_.count(id) == 0 || !HasChair(id, player->playerId)) {
        Refuse(*player, request, "Invalid table selection.");
        return false;
    }
    const std::string& action = request.action;
    // An empty step means that the action is not a plain step at the table: a leave also changes
    // the server's bookkeeping, and the two seat actions do nothing at a table whose chairs are
    // filled when it forms.
    if (std::function<void(Table&)> step = SeatStep(player, request)) {
        AtTable(id, std::move(step), arrived);
    } else if (action == "LeaveTable") {
        AtTable(
            id, [player](Table& table) { table.LeaveTable(*player); }, arrived);
        // He may have left this table before and sit at another by now; a late second leave of the
        // old one must not take his new seat away.
        if (auto seat = seatedAt_.find(player->playerId); seat != seatedAt_.end() && seat->second == id) {
            StandUp(player->playerId);
            LeftHome(player->playerId);
        }
    } else {
        if (action == "TakeSeat") {
            Refuse(*player, request, "You are already on this table.");
        } else {
            Log("[table " + id + "] \"" + action + "\" of " + player->playerId + " changes nothing here");
        }
        return false;
    }
    return true;
}

// Turns a request into a job for the table's loop. The closures copy what they need, the player as
// a shared pointer and the token number or text by value, because the request is gone when they
// run. Both TableRequest and HandleSeated use it, so the two ways treat an action alike.
std::function<void(Table&)> GameServer::SeatStep(const std::shared_ptr<Player>& player,
                                                 const RR::GamePlayRequest& request) {
    const std::string& action = request.action;
    if (action == "TableDetail") {
        return [player](Table& table) { table.TableDetail(*player); };
    }
    if (action == "RollDice") {
        return [this, player](Table& table) {
            if (!table.RollDice(*player)) {
                // Counted on the table's loop, since only the table knows whose turn it is; the
                // player gets no refusal message for it.
                ++refused_;
                Log("[table " + table.Id() + "] ignored a roll of " + player->playerId +
                    ": not his to make now");
            }
        };
    }
    if (action == "PlayToken") {
        return [this, player, token = request.tokenIndex](Table& table) {
            if (!table.PlayToken(*player, token)) {
                ++refused_;
                Log("[table " + table.Id() + "] ignored token " + std::to_string(token) + " of " +
                    player->playerId + ": not a move he may make now");
            }
        };
    }
    if (action == "SendMessage") {
        return [player, text = request.message](Table& table) { table.Chat(*player, text); };
    }
    // A leave is once a game, and its bookkeeping (his seat, his home among the servers) is the
    // server's loop's to keep in order with his next request there.
    return {};
}

// The short way for a seated player's request: it reads the seat index and posts straight to his
// table's loop, leaving tables_ and the other state of the server's loop alone. On false nothing
// was counted or posted and `answered` was not called, so the caller must send the request through
// Handle.
bool GameServer::HandleSeated(const RR::GamePlayRequest& request, double arrived,
                              std::function<void()> answered) {
    std::optional<SeatIndex::Seat> seat =
        seats_.Find(request.authorization, clock_.RealNow(), Outbox::UnixMillis());
    // A request for a table other than the one he is seated at needs the full checks of
    // TableRequest, which also send the refusal.
    if (!seat || seat->tableId != request.tableId) {
        return false;
    }
    std::function<void(Table&)> step = SeatStep(seat->player, request);
    if (!step) {
        return false;
    }
    ++requests_;
    PostStep(*seat->loop, std::move(seat->tableId), std::move(step), arrived, std::move(answered));
    return true;
}

// For use on the server's loop, which owns tables_. A table without a record is passed over in
// silence, so callers that owe an answer check first.
void GameServer::AtTable(const std::string& tableId, std::function<void(Table&)> step, double arrived) {
    auto record = tables_.find(tableId);
    if (record == tables_.end()) {
        return;
    }
    PostStep(*record->second.loop, tableId, std::move(step), arrived);
}

// The table is looked up by id when the job runs and not when it is posted, because it may be
// removed in between. The time is recorded and `answered` called even then, so a caller waiting
// for it is not left hanging.
void GameServer::PostStep(TableLoop& loop, std::string tableId, std::function<void(Table&)> step,
                          double arrived, std::function<void()> answered) {
    LatencyHistogram* latency = arrived >= 0 ? latency_ : nullptr;
    loop.Post([&loop, tableId = std::move(tableId), step = std::move(step), latency, arrived,
               answered = std::move(answered)] {
        // A table that is gone (let go after its result window) takes no step.
        if (Table* table = loop.Find(tableId)) {
            step(*table);
        }
        if (latency != nullptr) {
            latency->RecordSince(arrived);
        }
        if (answered) {
            answered();
        }
    });
}

// Brings seats_ in line with the player's present table and token. It runs when he gets a new
// token and when his table forms; a player without an open table, a bot or one with an empty token
// is taken out of the index.
void GameServer::IndexSeat(const std::string& playerId) {
    std::string tableId;
    const TableRecord* table = OpenTableOf(playerId, &tableId);
    std::shared_ptr<Player> player = table != nullptr ? users_.ById(playerId) : nullptr;
    if (!player || player->bot || player->accessToken.empty()) {
        seats_.Remove(playerId);
        return;
    }
    seats_.Put(playerId, player->accessToken,
               SeatIndex::Seat{player, tableId, table->loop, player->tokenExpiresAt,
                               users_.TokenEndMillis(*player)});
}

// seatedAt_ and seats_ change together; otherwise HandleSeated would go on sending his requests to
// a table he has left. The table's record and its chairs stay as they are.
void GameServer::StandUp(const std::string& playerId) {
    seatedAt_.erase(playerId);
    seats_.Remove(playerId);
}

// Picks the loop with the fewest unfinished tables, the first one on a tie: with counts of 2, 1
// and 1 it is the second loop. A loop that has had no table yet is counted as 0.
TableLoop& GameServer::QuietestLoop() {
    TableLoop* quietest = loops_.front().get();
    for (const auto& loop : loops_) {
        if (openOnLoop_[loop.get()] < openOnLoop_[quietest]) {
            quietest = loop.get();
        }
    }
    return *quietest;
}

// Opens a table for the players of a pool: takes their entries, fills the free places with bots,
// notes the seats and posts the table to a loop. The entries are booked under the table's id, so
// the id is settled first.
void GameServer::FormTable(const std::shared_ptr<const PoolTemplate>& poolTemplate,
                           std::vector<std::shared_ptr<Player>> players) {
    std::string id = NewTableId();
    while (tables_.count(id) > 0) {
        id = NewTableId();
    }
    // The entries are taken as the table opens; whoever cannot pay any more is not seated.
    for (const auto& unpaid : cashier_.TakeEntries(id, *poolTemplate, players)) {
        std::erase(players, unpaid);
        RefuseJoin(*unpaid, poolTemplate->templateId, kBalanceTooLow);
    }
    // When no person is left after the unpaid ones are gone, no table opens, since bots would only
    // play each other.
    if (std::none_of(players.begin(), players.end(), [](const auto& p) { return !p->bot; })) {
        return;
    }
    // Comes after the unpaid players are removed, so a bot also takes the place of somebody who
    // could not pay.
    while (players.size() < static_cast<std::size_t>(poolTemplate->playerCount)) {
        players.push_back(users_.CreateBot(publicUrl_));
    }
    TableLoop& loop = QuietestLoop();
    // The record and the seats are written before the loop gets the table, so that its result
    // finds them when it comes back.
    TableRecord& record = tables_[id];
    record.loop = &loop;
    record.templateId = poolTemplate->templateId;
    // Which chairs are used depends on the number of players; chairs[i] is the one of players[i],
    // and Table gets the players in the same order.
    const std::vector<int> chairs = Table::ChairsFor(static_cast<int>(players.size()));
    for (std::size_t i = 0; i < players.size(); ++i) {
        record.chairs[static_cast<std::size_t>(chairs[i])] = players[i]->playerId;
        if (!players[i]->bot) {
            // Bots are left out: they send no requests, and this map is what finds a player's
            // table.
            seatedAt_[players[i]->playerId] = id;
        }
    }
    ++openOnLoop_[&loop];
    loop.Post([this, &loop, id, poolTemplate, players = std::move(players)] {
        auto table = std::make_unique<Table>(id, poolTemplate, players, loop.Services());
        table->SetResultHandler([this](Table& finished) {
            // What the prizes need is copied here, on the table's loop, so that OnResult does not
            // have to touch the table from the server's loop.
            TableResult result{finished.Id(), {}, finished.Winners()};
            for (int chair = 0; chair < 4; ++chair) {
                result.chairs[static_cast<std::size_t>(chair)] = finished.PlayerAt(chair);
            }
            Home([this, result = std::move(result)] { OnResult(result); });
        });
        loop.Add(std::move(table)).Open();
    });
    // Only now, so that a request handed straight to the loop comes after the table it is for.
    for (const auto& player : record.chairs) {
        // With fewer than four players, some chairs of the record stay empty.
        if (!player.empty()) {
            IndexSeat(player);
        }
    }
}

// Runs on the server's loop once a table has its winners: pays the prizes, frees the players for
// their next game and lets the table go after the result window.
void GameServer::OnResult(const TableResult& result) {
    ++games_;
    cashier_.PayPrizes(result);
    const std::string& id = result.tableId;
    for (const auto& player : result.chairs) {
        if (!player) {
            continue;
        }
        // Somebody who left early may already sit at another table, and that seat must stay.
        if (auto seat = seatedAt_.find(player->playerId); seat != seatedAt_.end() && seat->second == id) {
            StandUp(player->playerId);
            LeftHome(player->playerId);
        }
    }
    auto record = tables_.find(id);
    if (record == tables_.end()) {
        return;
    }
    // From here on OpenTableOf passes the table over, so its players may join again, while
    // HasChair still knows it and requests about the result are served.
    record->second.finished = true;
    TableLoop* loop = record->second.loop;
    // The loop counts as less busy from the result on, although the table itself stays on it until
    // the window ends.
    --openOnLoop_[loop];
    // The window is real time: it is about the person who looks at the result.
    timers_.At(clock_.Now() + options_.resultWindow * clock_.Speed(), [this, loop, id] {
        // The record goes first, so that no further step is posted through AtTable; the table
        // itself is removed by the loop that owns it. A window of 10 real seconds at speed 3 is
        // set as 30 game seconds.
        tables_.erase(id);
        loop->Post([loop, id] { loop->Remove(id); });
    });
}

void GameServer::RunDue() {
    // Game time stands still during a pause, so timers already due wait for the resume as well.
    if (!clock_.Paused()) {
        timers_.RunDue(clock_.Now());
    }
}

void GameServer::Pause() {
    // The check keeps a repeated loss of the broker from logging the same pause twice.
    if (!clock_.Paused()) {
        clock_.Pause();
        Log("game time stands still until the broker is back");
    }
}

void GameServer::Resume() {
    if (clock_.Paused()) {
        clock_.Resume();
        Log("game time runs again");
    }
}

// Finds the table a player is seated at while its game is unfinished, and fills in `tableId` only
// when there is one. The pointer is to the record in tables_ and is good until that record is
// erased.
const GameServer::TableRecord* GameServer::OpenTableOf(std::string_view playerId,
                                                       std::string* tableId) const {
    auto seat = seatedAt_.find(playerId);
    if (seat == seatedAt_.end()) {
        return nullptr;
    }
    auto table = tables_.find(seat->second);
    if (table == tables_.end() || table->second.finished) {
        return nullptr;
    }
    if (tableId != nullptr) {
        *tableId = table->first;
    }
    return &table->second;
}

const Table* GameServer::TableOf(std::string_view playerId) const {
    std::string id;
    return OpenTableOf(playerId, &id) != nullptr ? FindTable(id) : nullptr;
}

// The table belongs to its loop. With threaded loops a caller must make sure that the loop is not
// changing the table while he reads it.
const Table* GameServer::FindTable(std::string_view tableId) const {
    auto table = tables_.find(tableId);
    return table == tables_.end() ? nullptr : table->second.loop->Find(tableId);
}

// For a table of this server the record decides, finished or not. One with this server's own tag
// but no record is gone, so the store is not asked about it.
bool GameServer::HasChair(std::string_view tableId, std::string_view playerId) const {
    auto table = tables_.find(tableId);
    if (table != tables_.end()) {
        return std::find(table->second.chairs.begin(), table->second.chairs.end(), playerId) !=
               table->second.chairs.end();
    }
    // Another server's table: its players paid their entries there.
    const std::string tag = TagOfTable(tableId);
    return options_.registry && !tag.empty() && tag != options_.registry->Tag() &&
           accounts_->HasEntry(tableId, playerId);
}

// The pool is made on the first use of its template and kept from then on. Its groups come back to
// FormTable on the server's loop, where the pool runs.
Pool& GameServer::PoolFor(const std::shared_ptr<const PoolTemplate>& poolTemplate) {
    auto& pool = pools_[poolTemplate->templateId];
    if (!pool) {
        pool =
            std::make_unique<Pool>(poolTemplate, Services(), options_.botWait,
                                   [this](const auto& t, auto players) { FormTable(t, std::move(players)); });
    }
    return *pool;
}

// Looks through the pools one by one; the first match is enough, since JoinPool keeps a player in
// one pool at a time.
Pool* GameServer::PoolOf(std::string_view playerId) const {
    for (const auto& [id, pool] : pools_) {
        if (pool->Contains(playerId)) {
            return pool.get();
        }
    }
    return nullptr;
}

// The verification marks and the token colour are the same for everyone. The record carries the
// player's secret key and access token, so it must go to nobody but him.
std::shared_ptr<RR::LoginResponse> GameServer::LoginRecord(const Player& player) const {
    auto user = std::make_shared<RR::LoginResponse>();
    user->playerId = player.playerId;
    user->countryCode = player.countryCode;
    user->mobileNumber = player.mobileNumber;
    user->userName = player.userName;
    user->nickName = player.playerName;
    user->profileImgUrl = player.avatar;
    user->mobileVerified = true;
    user->secretKey = player.secretKey;
    user->kycVerificationStatus = "Verified";
    user->vibration = player.vibration;
    user->sound = player.sound;
    user->music = player.music;
    user->tokenColor = "GREEN";
    user->authToken->accessToken = player.accessToken;
    return user;
}

std::shared_ptr<RR::LoginResponse> GameServer::SignIn(std::string_view name, std::string& error) {
    std::shared_ptr<Player> player = users_.SignIn(name, clock_.RealNow(), publicUrl_);
    if (!player) {
        error = "the user store failed";
        return nullptr;
    }
    return LoginRecord(*player);
}

std::optional<GameServer::Launch> GameServer::CreateLaunch(std::string_view templateId, std::string_view name,
                                                           std::string& error) {
    // The template is checked before the sign-in, so that a launch for an unknown one does not
    // sign anybody in.
    std::shared_ptr<const PoolTemplate> poolTemplate = settings_.Find(templateId);
    if (!poolTemplate) {
        // The id comes from the caller, so at most 64 bytes of it are repeated in the error.
        error = "no pool template \"" + std::string(templateId.substr(0, 64)) + "\"";
        return std::nullopt;
    }
    std::shared_ptr<Player> player = users_.SignIn(name, clock_.RealNow(), publicUrl_);
    if (!player) {
        error = "the user store failed";
        return std::nullopt;
    }
    Launch result;
    result.user = LoginRecord(*player);

    result.launch = std::make_shared<GameManagerRecords::GameInfo_Response>();
    auto& launch = *result.launch;
    // A copy for this player: his user name and password are written into it below, and mq_ must
    // keep the server's own.
    launch.mq = std::make_shared<GameManagerRecords::Mq>(mq_);
    // Every player has a broker user of his own, so that the broker lets him bind only his own keys and
    // publish only requests (BrokerPermissions).
    launch.mq->userName = player->playerId;
    launch.mq->password = player->brokerPassword;
    launch.mq->pingUrl = publicUrl_ + "/ping";
    launch.currency = std::make_shared<GameManagerRecords::Currency>();
    launch.currency->currencySymbol = "\u20b9";
    launch.authorization = std::make_shared<GameManagerRecords::Authorization>();
    launch.authorization->accessToken = player->accessToken;
    launch.clientId = player->clientId;
    launch.tableType = "Pool";
    launch.templateId = poolTemplate->templateId;
    launch.playerId = player->playerId;
    launch.secretKey = player->secretKey;
    // There are three game types for four modes: TurnLimit and StrategyMode both become "Turn",
    // and a limit that cannot be parsed counts as NoLimit.
    GameMode mode = ParseGameMode(poolTemplate->limit).value_or(GameMode::NoLimit);
    launch.gameType = mode == GameMode::NoLimit     ? "NoLimit"
                      : mode == GameMode::TimeLimit ? "TimeLimit"
                                                    : "Turn";
    Log("launch of " + player->playerId + " (" + player->playerName + ") for template " +
        poolTemplate->templateId);
    return result;
}

// Tells a returning client where he stands: stillMatching while he waits in a pool, and the table
// id once he has an open table. A header that is not Basic, bad Base64 or unknown credentials give
// nothing, which is different from an answer with neither.
std::optional<Root_RestApi::Root> GameServer::StillMatching(std::string_view authorization) const {
    constexpr std::string_view kScheme = "Basic ";
    if (authorization.substr(0, kScheme.size()) != kScheme) {
        return std::nullopt;
    }
    Base64::Decoded decoded = Base64::Decode(authorization.substr(kScheme.size()));
    if (!decoded.ok) {
        return std::nullopt;
    }
    std::string text(decoded.bytes.begin(), decoded.bytes.end());
    std::shared_ptr<Player> player = users_.ByBasicCredentials(text);
    if (!player) {
        return std::nullopt;
    }
    Root_RestApi::Root answer;
    answer.success = true;
    answer.responsePacket = std::make_shared<Root_RestApi::ResponsePacket>();
    answer.responsePacket->stillMatching = PoolOf(player->playerId) != nullptr;
    std::string tableId;
    if (OpenTableOf(player->playerId, &tableId) != nullptr) {
        answer.responsePacket->tableId = tableId;
    }
    return answer;
}

std::shared_ptr<Player> GameServer::UserByToken(std::string_view accessToken) const {
    UserDirectory::Access access = UserDirectory::Access::Unknown;
    auto player = users_.ByToken(accessToken, clock_.RealNow(), access);
    // ByToken also returns the player of an expired token, so the pointer alone does not show that
    // the token still holds.
    return access == UserDirectory::Access::Valid ? player : nullptr;
}

GameServer::Stats GameServer::CurrentStats() const {
    Stats stats;
    stats.requests = requests_;
    stats.refused = refused_;
    stats.messages = outbox_.Sent();
    // The threaded loops send through outboxes of their own, so their counts are added to the
    // server's.
    for (const auto& loop : loops_) {
        stats.messages += loop->Sent();
    }
    stats.games = games_;
    for (const auto& [id, table] : tables_) {
        // Tables in their result window are still in the map but no longer count as running.
        stats.tables += table.finished ? 0 : 1;
    }
    for (const auto& [id, pool] : pools_) {
        stats.waiting += pool->Waiting();
    }
    return stats;
}

}  // namespace ludo::devserver
