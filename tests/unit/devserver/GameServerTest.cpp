#include "devserver/GameServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/FairDice.h"
#include "tests/unit/devserver/ServerFixture.h"

namespace ludo::devserver {
namespace {

using ::testing::HasSubstr;
using RR = RequestResponseModel;

class GameServerTest : public ServerFixture {
  protected:
    const SentMessage* First(const std::string& key, const std::string& action) const {
        auto found = To(key, action);
        return found.empty() ? nullptr : found.front();
    }
};

TEST_F(GameServerTest, APoolFillsWithBotsAndAGameRunsToItsResult) {
    TestPlayer me = Launch("turns-4");
    Send(me, "JoinTemplatePool");
    const SentMessage* joined = First(me.PrivateKey(), "JoinTemplatePool");
    ASSERT_NE(joined, nullptr);
    EXPECT_TRUE(joined->message->success);
    EXPECT_EQ(joined->message->responsePacket->templateId, "turns-4");
    EXPECT_EQ(joined->message->responsePacket->template_->playerCount, 4);
    EXPECT_GT(joined->message->responsePacket->template_->kickedTimeStamp,
              joined->message->responsePacket->template_->joinedTimeStamp);
    ASSERT_NE(First(me.PrivateKey(), "PoolCountUpdate"), nullptr);
    EXPECT_EQ(First(me.PrivateKey(), "PoolCountUpdate")->message->responsePacket->poolPlayerCount, 1);

    Advance(4.99);
    EXPECT_EQ(First(me.PrivateKey(), "GetTableDetails"), nullptr) << "bots come after the wait, not before";
    const SentMessage* assigned = RunUntil([&](const SentMessage& m) {
        return m.routingKey == me.PrivateKey() && m.Action() == "GetTableDetails";
    });
    ASSERT_NE(assigned, nullptr);
    EXPECT_DOUBLE_EQ(assigned->at, 5);
    me.tableId = assigned->message->responsePacket->tableId;
    ASSERT_FALSE(me.tableId.empty());

    Send(me, "TableDetail");
    const SentMessage* detail = First(me.PrivateKey(), "TableDetail");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Model().tableStatus, "WaitingForPlayer");
    ASSERT_EQ(detail->Model().chairs.size(), 4u);
    EXPECT_EQ(ChairOf(*detail, me)->index, 0);
    int bots = 0;
    for (const auto& chair : detail->Model().chairs) {
        bots += chair->playerModel->playerId.rfind("bot-", 0) == 0 ? 1 : 0;
        EXPECT_EQ(chair->tokenList.size(), 4u);
    }
    EXPECT_EQ(bots, 3);
    EXPECT_DOUBLE_EQ(detail->Model().gamePoolPrize, 40) << "the four bets; the fees are the house's";

    const SentMessage* waiting = First(TableKey(me.tableId), "WaitingForGame");
    ASSERT_NE(waiting, nullptr) << "everybody is there: the count-down starts at once";
    EXPECT_DOUBLE_EQ(waiting->at, 5);
    EXPECT_EQ(waiting->Model().customTimer->countDown, 10);

    const SentMessage* end = PlayToResult(me);
    ASSERT_NE(end, nullptr);
    const SentMessage* start = First(TableKey(me.tableId), "GameStart");
    ASSERT_NE(start, nullptr);
    EXPECT_DOUBLE_EQ(start->at, 15);
    EXPECT_EQ(start->extras.diceCommitment.size(), 64u);
    EXPECT_DOUBLE_EQ(First(TableKey(me.tableId), "DiceTurn")->at, 17);

    // The result: everybody placed, the prizes within the pool, three rounds played.
    EXPECT_EQ(end->Model().roundCompleted, 3);
    ASSERT_EQ(end->Model().winnerPlayerList.size(), 4u);
    double paid = 0;
    for (const auto& line : end->Model().winnerPlayerList) {
        paid += line->winningAmount;
        EXPECT_GE(line->winningPosition, 1);
    }
    EXPECT_LE(paid, 40);
    EXPECT_GT(paid, 39.9);

    // Every roll is the committed seed's.
    auto seed = FairDice::SeedFromHex(end->extras.diceSeed);
    ASSERT_TRUE(seed);
    EXPECT_EQ(FairDice::Commitment(*seed), start->extras.diceCommitment);
    FairDice dice(*seed, me.tableId);
    std::int64_t number = 0;
    for (const SentMessage* rolled : To(TableKey(me.tableId), "DiceRolled")) {
        EXPECT_EQ(rolled->extras.rollNumber, ++number);
        EXPECT_EQ(rolled->Model().diceNumber, dice.Roll(static_cast<std::uint64_t>(number)));
    }
    EXPECT_GE(number, 12) << "at least one roll per player and round";

    // Stamps rise over everything sent; every table message carries the four chairs.
    std::int64_t last = 0;
    for (const SentMessage& sent : sink_.messages) {
        EXPECT_GT(sent.message->timeStamp, last);
        last = sent.message->timeStamp;
        if (sent.routingKey == TableKey(me.tableId)) {
            ASSERT_EQ(sent.Model().chairs.size(), 4u) << sent.Action();
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(sent.Model().chairs[i]->index, i);
            }
        }
    }

    // The recorded game passes ludo-wire's dice check.
    auto trace = std::filesystem::path(::testing::TempDir()) / "devserver-trace.jsonl";
    {
        std::ofstream out(trace);
        for (const SentMessage& sent : sink_.messages) {
            out << sent.json << '\n';
        }
    }
    std::string command = std::string(LUDO_BINARY_DIR) + "/tools/ludo-wire verify-dice " + trace.string();
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_THAT(output, HasSubstr("fair"));
    std::filesystem::remove(trace);
}

TEST_F(GameServerTest, AnIdlePlayerIsPlayedForAndKnockedOutAfterThreeLives) {
    TestPlayer me = Launch("duel");
    JoinAndTakeTable(me);
    const std::string table = TableKey(me.tableId);
    double turnStart = 0;
    for (int life = 0; life < 3; ++life) {
        const SentMessage* turn = RunUntil([&](const SentMessage& m) {
            return m.routingKey == table && m.Action() == "DiceTurn" &&
                   ChairOf(m, me)->playerStatus == "DiceTurn" && m.at > turnStart;
        });
        ASSERT_NE(turn, nullptr) << life;
        turnStart = turn->at;
        EXPECT_EQ(ChairOf(*turn, me)->autoPlayCount, life);
        EXPECT_EQ(turn->Model().tableTurnTimer->counter, 0);
        EXPECT_EQ(turn->Model().tableTurnTimer->countDown, 10);
        if (life < 2) {
            const SentMessage* rolled = RunUntil([&](const SentMessage& m) {
                return m.routingKey == table && m.Action() == "DiceRolled" && m.at > turnStart;
            });
            ASSERT_NE(rolled, nullptr);
            EXPECT_DOUBLE_EQ(rolled->at, turnStart + 10) << "the turn time runs out, the server rolls";
            EXPECT_EQ(rolled->extras.rollChairId, 0);
            const SentMessage* played = RunUntil([&](const SentMessage& m) {
                return m.routingKey == table && m.Action() == "TokenPlayed" && m.at > turnStart;
            });
            ASSERT_NE(played, nullptr);
            EXPECT_DOUBLE_EQ(played->at, turnStart + 11) << "and moves for him after showing the die";
        }
    }
    const SentMessage* out = RunUntil([&](const SentMessage& m) { return m.Action() == "InfoMessage"; });
    ASSERT_NE(out, nullptr);
    EXPECT_DOUBLE_EQ(out->at, turnStart + 10);
    EXPECT_EQ(out->message->responsePacket->whoLeftGameChairId, 0);
    EXPECT_EQ(ChairOf(*out, me)->playerStatus, "KnockOut");
    EXPECT_EQ(ChairOf(*out, me)->autoPlayCount, 3);
    EXPECT_EQ(out->message->responsePacket->messageModel->messageTitle, "Knocked out");
    for (const SentMessage* turn : To(table, "TokenTurn")) {
        EXPECT_NE(ChairOf(*turn, me)->playerStatus, "TokenTurn") << "he was never asked to move";
    }

    const SentMessage* end = RunUntil([&](const SentMessage& m) { return m.Action() == "Result"; });
    ASSERT_NE(end, nullptr);
    EXPECT_DOUBLE_EQ(end->at, turnStart + 11.5);
    const auto& winners = end->Model().winnerPlayerList;
    ASSERT_EQ(winners.size(), 2u);
    EXPECT_EQ(winners[0]->winningPosition, 1);
    EXPECT_DOUBLE_EQ(winners[0]->winningAmount, 20);
    EXPECT_EQ(winners[1]->playerId, me.playerId);
    EXPECT_EQ(winners[1]->countScore, "-1");
    EXPECT_DOUBLE_EQ(winners[1]->winningAmount, 0);
}

TEST_F(GameServerTest, BadRequestsGetTheFailureAnswerOrNothing) {
    TestPlayer me = Launch("duel");
    JoinAndTakeTable(me);
    TestPlayer other = Launch("duel", "Other");
    TestPlayer stranger = other;
    stranger.token = "not-a-token";

    struct Case {
        const char* what;
        std::function<void()> send;
        const TestPlayer* answered;  // null: nobody hears anything
        std::string action;
        std::string text;
    };
    TestPlayer wrongTemplate = other;
    wrongTemplate.templateId = "no-such-template";
    TestPlayer wrongTable = other;
    wrongTable.tableId = "T000000000000";
    TestPlayer intruder = other;
    intruder.tableId = me.tableId;
    const Case cases[] = {
        {"an unknown template", [&] { Send(wrongTemplate, "JoinTemplatePool"); }, &other, "JoinTemplatePool",
         "Invalid table selection."},
        {"an unknown table", [&] { Send(wrongTable, "TableDetail"); }, &other, "TableDetail",
         "Invalid table selection."},
        {"a roll at somebody else's table", [&] { Send(intruder, "RollDice"); }, &other, "RollDice",
         "Invalid table selection."},
        {"a move at somebody else's table", [&] { Send(intruder, "PlayToken", 1); }, &other, "PlayToken",
         "Invalid table selection."},
        {"a seat at one's own table", [&] { Send(me, "TakeSeat"); }, &me, "TakeSeat",
         "You are already on this table."},
        {"an unknown access token", [&] { Send(stranger, "JoinTemplatePool"); }, nullptr, "", ""},
        {"no JSON", [&] { server_->HandleRequest("{not json"); }, nullptr, "", ""},
        {"no object", [&] { server_->HandleRequest("[1, 2]"); }, nullptr, "", ""},
        {"an unknown action", [&] { Send(other, "Explode"); }, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        std::size_t before = sink_.messages.size();
        c.send();
        std::vector<const SentMessage*> heard;
        for (std::size_t i = before; i < sink_.messages.size(); ++i) {
            heard.push_back(&sink_.messages[i]);
        }
        if (c.answered == nullptr) {
            EXPECT_TRUE(heard.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(heard.size(), 1u) << c.what;
        EXPECT_EQ(heard[0]->routingKey, c.answered->PrivateKey()) << c.what;
        EXPECT_FALSE(heard[0]->message->success) << c.what;
        EXPECT_EQ(heard[0]->Action(), c.action) << c.what;
        EXPECT_EQ(heard[0]->message->message, c.text) << c.what;
    }
    EXPECT_TRUE(To(TableKey(me.tableId), "DiceRolled").empty()) << "the intruder changed nothing";
}

TEST_F(GameServerTest, AnExpiredAccessTokenIsUnauthorised) {
    GameServer::Options options;
    options.tokenLifetime = 100;
    Make(options);
    TestPlayer me = Launch("duel");
    real_.Advance(100);
    Send(me, "JoinTemplatePool");
    auto answers = To(me.PrivateKey());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0]->message->success);
    EXPECT_EQ(answers[0]->message->message, "Unauthorised Access");
    EXPECT_EQ(answers[0]->Action(), "JoinTemplatePool");
}

TEST_F(GameServerTest, MovesThatAreNotThePlayersToMakeAreIgnored) {
    TestPlayer me = Launch("duel");
    JoinAndTakeTable(me);
    const std::string table = TableKey(me.tableId);
    auto myTurn = [&](const std::string& action) {
        return RunUntil([&, action](const SentMessage& m) {
            return m.routingKey == table && m.Action() == action && ChairOf(m, me)->playerStatus == action;
        });
    };
    ASSERT_NE(myTurn("DiceTurn"), nullptr);
    Send(me, "PlayToken", 0);
    EXPECT_TRUE(To(table, "TokenPlayed").empty()) << "a move before the roll";
    Send(me, "RollDice");
    Send(me, "RollDice");
    EXPECT_EQ(To(table, "DiceRolled").size(), 1u) << "the replayed roll";
    Send(me, "PlayToken", 0);
    EXPECT_TRUE(To(table, "TokenPlayed").empty()) << "a move before the server asks for it";
    ASSERT_NE(myTurn("TokenTurn"), nullptr);
    Send(me, "PlayToken", 7);
    EXPECT_TRUE(To(table, "TokenPlayed").empty()) << "no such token";
    Send(me, "PlayToken", 1);
    ASSERT_EQ(To(table, "TokenPlayed").size(), 1u);
    const auto& moves = To(table, "TokenPlayed")[0]->Model().tokenMovements;
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves[0]->chairIndex, 0);
    EXPECT_EQ(moves[0]->tokenIndex, 1);
    std::size_t rolls = To(table, "DiceRolled").size();
    Send(me, "PlayToken", 1);
    Send(me, "RollDice");
    EXPECT_EQ(To(table, "TokenPlayed").size(), 1u) << "a replayed move";
    EXPECT_EQ(To(table, "DiceRolled").size(), rolls) << "a roll while the token walks";
}

TEST_F(GameServerTest, APlayerWhoLeavesIsKnockedOutAndMayJoinAgain) {
    TestPlayer me = Launch("duel");
    JoinAndTakeTable(me);
    const std::string table = TableKey(me.tableId);
    ASSERT_NE(
        RunUntil([&](const SentMessage& m) { return m.routingKey == table && m.Action() == "DiceTurn"; }),
        nullptr);
    double left = game_.Now();
    Send(me, "LeaveTable");
    const SentMessage* answer = First(me.PrivateKey(), "LeaveTable");
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->message->success);
    EXPECT_EQ(answer->message->responsePacket->tableId, me.tableId);
    const SentMessage* notice = First(table, "InfoMessage");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->message->responsePacket->whoLeftGameChairId, 0);
    EXPECT_THAT(notice->message->responsePacket->messageModel->messageBody, HasSubstr("left the game"));
    const SentMessage* end = RunUntil([&](const SentMessage& m) { return m.Action() == "Result"; });
    ASSERT_NE(end, nullptr);
    EXPECT_DOUBLE_EQ(end->at, left + 1.5);
    EXPECT_EQ(end->Model().winnerPlayerList.back()->countScore, "-1");

    Send(me, "JoinTemplatePool");
    EXPECT_EQ(To(me.PrivateKey(), "JoinTemplatePool").size(), 2u) << "a new pool, not the old table";
    EXPECT_EQ(To(me.PrivateKey(), "GetTableDetails").size(), 1u);
}

TEST_F(GameServerTest, StrategyPlayersShareTheirDiceAndTieOnScore) {
    TestPlayer me = Launch("strategy");
    JoinAndTakeTable(me);
    const SentMessage* end = PlayToResult(me);
    ASSERT_NE(end, nullptr);
    const std::string table = TableKey(me.tableId);
    const SentMessage* start = First(table, "GameStart");
    ASSERT_NE(start, nullptr);
    std::map<int, std::vector<int>> dealt;
    for (const auto& chair : start->Model().chairs) {
        if (chair->playerStatus == "None") {
            EXPECT_FALSE(chair->preDefinedStrategyDiceMoves.has_value());
            continue;
        }
        ASSERT_TRUE(chair->preDefinedStrategyDiceMoves.has_value());
        dealt[chair->index] = *chair->preDefinedStrategyDiceMoves;
    }
    ASSERT_EQ(dealt.size(), 2u);
    auto sorted = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(dealt[0].size(), 3u);
    EXPECT_EQ(sorted(dealt[0]), sorted(dealt[2])) << "the same multiset of faces";
    std::map<int, std::size_t> used;
    for (const SentMessage* rolled : To(table, "DiceRolled")) {
        int chair = rolled->extras.rollChairId;
        EXPECT_EQ(rolled->Model().diceNumber, dealt[chair][used[chair]++]);
    }
    EXPECT_EQ(used[0], 3u);
    EXPECT_EQ(used[2], 3u);
    // Every dice turn shows the values still to come, the next first.
    std::map<int, std::size_t> before;
    for (const SentMessage& sent : sink_.messages) {
        if (sent.routingKey != table) {
            continue;
        }
        if (sent.Action() == "DiceRolled") {
            ++before[sent.extras.rollChairId];
        } else if (sent.Action() == "DiceTurn") {
            for (const auto& chair : sent.Model().chairs) {
                if (chair->playerStatus == "DiceTurn") {
                    std::vector<int> rest(
                        dealt[chair->index].begin() + static_cast<std::ptrdiff_t>(before[chair->index]),
                        dealt[chair->index].end());
                    EXPECT_EQ(*chair->preDefinedStrategyDiceMoves, rest);
                }
            }
        }
    }

    // Equal scores: the tie notice, then the split prize.
    const auto infos = To(table, "InfoMessage");
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0]->message->responsePacket->messageModel->messageTitle, "It\xE2\x80\x99s a tie!");
    EXPECT_LT(infos[0]->message->timeStamp, end->message->timeStamp);
    const auto& winners = end->Model().winnerPlayerList;
    ASSERT_EQ(winners.size(), 2u);
    for (const auto& line : winners) {
        EXPECT_EQ(line->winningPosition, 1);
        EXPECT_DOUBLE_EQ(line->winningAmount, 50);
    }
    EXPECT_EQ(winners[0]->countScore, winners[1]->countScore);
}

TEST_F(GameServerTest, TwoPlayersMakeATableWithoutBotsAndPoolsLetPeopleGo) {
    TestPlayer a = Launch("duel", "A");
    TestPlayer b = Launch("duel", "B");
    Send(a, "JoinTemplatePool");
    Send(b, "JoinTemplatePool");
    const SentMessage* forA = First(a.PrivateKey(), "GetTableDetails");
    const SentMessage* forB = First(b.PrivateKey(), "GetTableDetails");
    ASSERT_NE(forA, nullptr);
    ASSERT_NE(forB, nullptr);
    EXPECT_DOUBLE_EQ(forA->at, 0) << "a full pool does not wait for bots";
    EXPECT_EQ(forA->message->responsePacket->tableId, forB->message->responsePacket->tableId);
    const Table* table = server_->FindTable(forA->message->responsePacket->tableId);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->ChairOf(a.playerId), 0);
    EXPECT_EQ(table->ChairOf(b.playerId), 2);
    a.tableId = b.tableId = table->Id();
    Send(a, "TableDetail");
    ASSERT_EQ(To(TableKey(a.tableId), "WaitingForPlayer").size(), 1u) << "A is there, B is not yet";
    EXPECT_TRUE(To(TableKey(a.tableId), "WaitingForGame").empty());
    Send(b, "TableDetail");
    EXPECT_EQ(To(TableKey(a.tableId), "WaitingForGame").size(), 1u)
        << "both are there: the count-down starts";

    TestPlayer c = Launch("classic", "C");
    Send(c, "JoinTemplatePool");
    Send(c, "UnJoinTemplatePool");
    const SentMessage* left = First(c.PrivateKey(), "UnJoinTemplatePool");
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->message->success);
    EXPECT_EQ(left->message->responsePacket->templateId, "classic");
    Advance(10);
    EXPECT_EQ(First(c.PrivateKey(), "GetTableDetails"), nullptr);
    EXPECT_EQ(server_->CurrentStats().waiting, 0u);
}

TEST_F(GameServerTest, WaitingPlayersWhoStopAnsweringPingsAreDropped) {
    // A bot wait longer than the pong timeout, so that the pool keeps its players long enough.
    Make(GameServer::Options{}, 1000);
    TestPlayer quiet = Launch("turns-4", "Quiet");
    TestPlayer awake = Launch("turns-4", "Awake");
    Send(quiet, "JoinTemplatePool");
    Send(awake, "JoinTemplatePool");
    for (int ping = 1; ping <= 4; ++ping) {
        Advance(10);
        if (First(awake.PrivateKey(), "UnJoinTemplatePool") == nullptr) {
            EXPECT_EQ(To(awake.PrivateKey(), "Ping").size(), static_cast<std::size_t>(ping));
            Send(awake, "Pong");
        }
    }
    ASSERT_NE(First(quiet.PrivateKey(), "UnJoinTemplatePool"), nullptr);
    EXPECT_DOUBLE_EQ(First(quiet.PrivateKey(), "UnJoinTemplatePool")->at, 40);
    EXPECT_EQ(First(awake.PrivateKey(), "UnJoinTemplatePool"), nullptr);
    EXPECT_EQ(server_->CurrentStats().waiting, 1u);
    EXPECT_EQ(
        First(awake.PrivateKey(), "JoinTemplatePool")->message->responsePacket->template_->kickedTimeStamp -
            First(awake.PrivateKey(), "JoinTemplatePool")
                ->message->responsePacket->template_->joinedTimeStamp,
        1060 * 1000)
        << "the bots' wait and the grace after it";
}

TEST_F(GameServerTest, TheTimeLimitEndsTheGameAtTheNextStep) {
    TestPlayer me = Launch("timed");
    JoinAndTakeTable(me);
    const SentMessage* end = PlayToResult(me);
    ASSERT_NE(end, nullptr);
    const SentMessage* start = First(TableKey(me.tableId), "GameStart");
    EXPECT_GE(end->at, start->at + 60);
    EXPECT_LT(end->at, start->at + 60 + 10 + 4) << "at most one step after the time ran out";
    EXPECT_FLOAT_EQ(end->Model().completedTimeInSeconds, 60);
    for (const SentMessage* turn : To(TableKey(me.tableId), "DiceTurn")) {
        EXPECT_LE(turn->at, start->at + 60) << "no turn begins once the time is up";
        EXPECT_FLOAT_EQ(turn->Model().completedTimeInSeconds, std::floor(turn->at - start->at));
    }
}

TEST_F(GameServerTest, ClassicGamesEndWhenThePlayersAreHome) {
    TestPlayer me = Launch("classic");
    JoinAndTakeTable(me);
    const SentMessage* end = PlayToResult(me);
    ASSERT_NE(end, nullptr);
    const auto& winners = end->Model().winnerPlayerList;
    ASSERT_EQ(winners.size(), 2u);
    EXPECT_EQ(winners[0]->winningPosition, 1);
    EXPECT_EQ(winners[1]->winningPosition, 2);
    EXPECT_EQ(winners[0]->countScore, "448") << "four tokens home, 112 each";
    EXPECT_DOUBLE_EQ(winners[0]->winningAmount, 20);
    int winnerChair = end->Model().GetChairByPlayerId(winners[0]->playerId)->index;
    for (const auto& token : end->Model().chairs[static_cast<std::size_t>(winnerChair)]->tokenList) {
        EXPECT_EQ(token->tokenPosition, 56);
    }
}

TEST_F(GameServerTest, GameTimeStandsStillWhileTheServerIsPaused) {
    TestPlayer me = Launch("duel");
    JoinAndTakeTable(me);
    const std::string table = TableKey(me.tableId);
    const SentMessage* turn = RunUntil([&](const SentMessage& m) {
        return m.routingKey == table && m.Action() == "DiceTurn" &&
               ChairOf(m, me)->playerStatus == "DiceTurn";
    });
    ASSERT_NE(turn, nullptr);
    Send(me, "TableDetail");
    std::string before = To(me.PrivateKey(), "TableDetail").back()->json;
    std::size_t sent = sink_.messages.size();
    server_->Pause();
    real_.Advance(3600);
    server_->RunDue();
    EXPECT_EQ(sink_.messages.size(), sent) << "nothing moves during the outage";
    server_->Resume();
    Send(me, "TableDetail");
    auto strip = [](std::string json) {
        // Only the stamps differ.
        for (const char* member : {"\"timeStamp\":", "\"et\":"}) {
            auto at = json.find(member);
            auto end = json.find_first_of(",}", at);
            json.erase(at, end - at);
        }
        return json;
    };
    EXPECT_EQ(strip(To(me.PrivateKey(), "TableDetail").back()->json), strip(before));
    const SentMessage* rolled = RunUntil([&](const SentMessage& m) { return m.Action() == "DiceRolled"; });
    ASSERT_NE(rolled, nullptr);
    EXPECT_DOUBLE_EQ(rolled->at, turn->at + 10) << "the turn time counts only game time";
}

// A seated player's requests for his table are handed to it straight and answered as before: a whole
// game's rolls and moves, each counted once; what is not his table's (the join) goes the server's way.
TEST_F(GameServerTest, ASeatedPlayersTableRequestsGoStraightToHisTable) {
    seatedFirst_ = true;
    TestPlayer me = Launch("duel");
    JoinAndTakeTable(me);
    EXPECT_EQ(sentStraight_, 1) << "the table detail; the join is the server's";
    ASSERT_NE(First(me.PrivateKey(), "TableDetail"), nullptr) << "answered straight";
    const SentMessage* result = PlayToResult(me);
    ASSERT_NE(result, nullptr);
    const std::string table = TableKey(me.tableId);
    EXPECT_GT(sentStraight_, 2);
    EXPECT_EQ(sentStraight_, sent_ - 1);
    EXPECT_FALSE(To(table, "DiceRolled").empty());
    EXPECT_FALSE(To(table, "TokenPlayed").empty());
    EXPECT_EQ(server_->CurrentStats().requests, static_cast<std::uint64_t>(sent_)) << "each counted once";

    // Finished, the table still answers its detail, the server's way.
    Send(me, "TableDetail");
    EXPECT_EQ(sentStraight_, sent_ - 2);
    EXPECT_EQ(To(me.PrivateKey(), "TableDetail").size(), 2u);
}

// Whatever the seat index cannot answer for certain is left to Handle(), and refused there as before.
TEST_F(GameServerTest, RequestsThatAreNotASeatedPlayersForHisTableAreLeftToTheServer) {
    TestPlayer me = Launch("duel");
    JoinAndTakeTable(me);
    struct Case {
        const char* what;
        std::function<void(RR::GamePlayRequest&)> change;
    };
    const Case cases[] = {
        {"another table", [](RR::GamePlayRequest& r) { r.tableId = "T0123456789ab"; }},
        {"no table", [](RR::GamePlayRequest& r) { r.tableId.clear(); }},
        {"an unknown token", [](RR::GamePlayRequest& r) { r.authorization += "x"; }},
        {"no token", [](RR::GamePlayRequest& r) { r.authorization.clear(); }},
        {"a leave", [](RR::GamePlayRequest& r) { r.action = "LeaveTable"; }},
        {"a seat", [](RR::GamePlayRequest& r) { r.action = "TakeSeat"; }},
        {"a join", [](RR::GamePlayRequest& r) { r.action = "JoinTemplatePool"; }},
        {"a pong", [](RR::GamePlayRequest& r) { r.action = "Pong"; }},
    };
    const std::size_t before = sink_.messages.size();
    for (const Case& c : cases) {
        RR::GamePlayRequest request = me.Request("RollDice");
        c.change(request);
        EXPECT_FALSE(server_->HandleSeated(request, -1)) << c.what;
    }
    EXPECT_EQ(sink_.messages.size(), before) << "nothing was done";
    EXPECT_TRUE(server_->HandleSeated(me.Request("TableDetail"), -1));

    seatedFirst_ = true;
    TestPlayer elsewhere = me;
    elsewhere.tableId = "T0123456789ab";
    Send(elsewhere, "RollDice");
    const SentMessage* refused = First(me.PrivateKey(), "RollDice");
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->message->message, "Invalid table selection.");
    EXPECT_EQ(sentStraight_, 0);
}

// A leave, and the table's result, take the player out of the index: his next request is the server's.
TEST_F(GameServerTest, ALeaveOrAResultEndsTheStraightWay) {
    for (const char* end : {"LeaveTable", "Result"}) {
        SCOPED_TRACE(end);
        Make(GameServer::Options{});
        TestPlayer me = Launch("duel");
        JoinAndTakeTable(me);
        ASSERT_TRUE(server_->HandleSeated(me.Request("TableDetail"), -1));
        if (std::string(end) == "LeaveTable") {
            Send(me, "LeaveTable");
        } else {
            ASSERT_NE(PlayToResult(me), nullptr);
        }
        EXPECT_FALSE(server_->HandleSeated(me.Request("RollDice"), -1));
        EXPECT_FALSE(server_->HandleSeated(me.Request("TableDetail"), -1));
        const std::uint64_t refused = server_->CurrentStats().refused;
        Send(me, "RollDice");
        EXPECT_EQ(server_->CurrentStats().refused, refused + 1) << "ignored at the table, as before";
    }
}

// An expired token is the server's to refuse; the token of a new sign-in goes straight again, and the
// old one stays refused.
TEST_F(GameServerTest, AnExpiredTokenIsRefusedTheServersWayAndANewOneGoesStraight) {
    GameServer::Options options;
    options.tokenLifetime = 100;
    Make(options);
    const double issued = game_.RealNow();
    TestPlayer me = Launch("duel");
    JoinAndTakeTable(me);
    ASSERT_TRUE(server_->HandleSeated(me.Request("TableDetail"), -1));
    real_.Advance(issued + 99.5 - game_.RealNow());
    ASSERT_TRUE(server_->HandleSeated(me.Request("TableDetail"), -1));
    real_.Advance(0.5);
    EXPECT_FALSE(server_->HandleSeated(me.Request("TableDetail"), -1));
    seatedFirst_ = true;
    Send(me, "TableDetail");
    EXPECT_EQ(sentStraight_, 0);
    const auto details = To(me.PrivateKey(), "TableDetail");
    ASSERT_FALSE(details.empty());
    EXPECT_FALSE(details.back()->message->success);
    EXPECT_EQ(details.back()->message->message, "Unauthorised Access");

    TestPlayer again = Launch("duel");
    ASSERT_NE(again.token, me.token);
    again.tableId = me.tableId;
    EXPECT_TRUE(server_->HandleSeated(again.Request("TableDetail"), -1));
    EXPECT_FALSE(server_->HandleSeated(me.Request("TableDetail"), -1));
}

}  // namespace
}  // namespace ludo::devserver
