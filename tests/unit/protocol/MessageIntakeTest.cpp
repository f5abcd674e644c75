#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <thread>

#include "tests/support/LogCapture.h"
#include "tests/unit/protocol/GameScreenFixture.h"

namespace protocol_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class IntakeTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        OpenScreen();
    }
    Model::TableModel& State() { return *comm->gameData->responsePacket->tableModel; }
    int TableDetailsSent() const {
        int n = 0;
        for (const auto& action : session->Actions()) {
            n += action == "TableDetail" ? 1 : 0;
        }
        return n;
    }
};

TEST_F(IntakeTest, DeliveredBodiesWaitForTheNextDrainOfTheMainLoop) {
    Step(0.05);  // the first drain, with nothing queued
    Deliver(Message("DiceRolled", 100));
    {
        std::lock_guard lock(comm->queueLock);
        EXPECT_EQ(comm->receivedJsons.size(), 1u) << "the delivery thread only queues";
    }
    Step(0.045);
    EXPECT_TRUE(board->stamps.empty());
    Step(0.01);
    EXPECT_THAT(board->stamps, ElementsAre(100));
    std::lock_guard lock(comm->queueLock);
    EXPECT_TRUE(comm->receivedJsons.empty());
}

TEST_F(IntakeTest, TextsShorterThanSixCharactersAreNeverQueued) {
    comm->DecompressValue("{\"a\":");
    comm->DecompressValue("");
    std::lock_guard lock(comm->queueLock);
    EXPECT_TRUE(comm->receivedJsons.empty());
    comm->receivedJsons.clear();
}

// The delivery thread does not ask the root whether debug lines are wanted: it hands the reason over
// and the main loop writes the line at its next drain.
TEST_F(IntakeTest, ABodyThatIsNotGzipIsDroppedAndReportedByTheMainLoop) {
    ludo::LogCapture log;
    root.isDebug = true;
    auto callback = session->messageCallback;
    std::thread([callback] { callback({'n', 'o', 't', 'g', 'z', 'i', 'p'}, "key"); }).join();
    {
        std::lock_guard lock(comm->queueLock);
        EXPECT_TRUE(comm->receivedJsons.empty());
    }
    EXPECT_EQ(log.CountStartingWith("A game message was dropped: "), 0u) << "written on the delivery thread";
    Drain();
    EXPECT_EQ(log.CountStartingWith("A game message was dropped: "), 1u);
    EXPECT_TRUE(board->stamps.empty());
}

// A delivery holds the screen for its own call. When the screen goes meanwhile, the delivery thread
// must not be the one that lets go of it last: the destructor belongs to the main loop.
TEST_F(IntakeTest, AScreenThatGoesDuringADeliveryIsDestroyedOnTheMainLoop) {
    auto destroyedOn = std::make_shared<std::optional<std::thread::id>>();
    struct Probe {
        explicit Probe(std::shared_ptr<std::optional<std::thread::id>> into) : destroyedOn(std::move(into)) {}
        ~Probe() { *destroyedOn = std::this_thread::get_id(); }
        std::shared_ptr<std::optional<std::thread::id>> destroyedOn;
    };
    // The probe goes with the screen's services, that is when the screen itself is destroyed.
    comm->services.ClearPreferences = [probe = std::make_shared<Probe>(destroyedOn)] {};
    const std::weak_ptr<ludo::Component> screenRef = comm->weak_from_this();
    const auto body = CompressAndDecomperassion::Compress(Message("DiceRolled", 1)).bytes;
    auto callback = session->messageCallback;
    std::thread delivery;
    bool inside = false;
    {
        // The delivery waits for the queue's lock inside the intake while the screen is destroyed.
        std::unique_lock queue(comm->queueLock);
        delivery = std::thread([callback, body] { callback(body, "key"); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!(inside = screenRef.use_count() == 2) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        // One short frame destroys the screen; the drain, which takes the same lock, is not due in it.
        comm->Object().Destroy();
        Step(0.001);
    }
    delivery.join();
    EXPECT_TRUE(inside) << "the delivery never reached the intake";
    EXPECT_FALSE(destroyedOn->has_value()) << "destroyed on the delivery thread";
    Step();
    ASSERT_TRUE(destroyedOn->has_value());
    EXPECT_EQ(**destroyedOn, std::this_thread::get_id());
}

TEST_F(IntakeTest, StaleStampsAreDroppedAndZeroResetsTheOrdering) {
    struct Case {
        std::vector<std::int64_t> arriving;
        std::vector<std::int64_t> dispatched;
    };
    // A message delivered twice carries the same stamp the second time: it is shown once.
    for (const auto& c : {Case{{100, 90, 110}, {100, 110}}, Case{{100, 0, 50}, {100, 0, 50}},
                          Case{{100, 100, 110, 110}, {100, 110}}}) {
        comm->oldTimeStamp = 0;
        board->stamps.clear();
        for (auto stamp : c.arriving) {
            Deliver(Message("DiceRolled", stamp));
        }
        Drain();
        EXPECT_THAT(board->stamps, ElementsAreArray(c.dispatched));
    }
}

// A stamp at the top of the range would make every later message stale. It holds only until the client
// asks for the table detail: the next detail for our table is taken whatever its stamp, and the
// ordering goes on from that detail.
TEST_F(IntakeTest, AStampAtTheTopOfTheRangeHoldsOnlyUntilTheClientAsksForTheTableDetail) {
    using Intake = GamePlayCommunication::Intake;
    // Owned by the hook as well, which lives as long as the screen.
    auto seen = std::make_shared<std::vector<std::pair<std::int64_t, Intake>>>();
    comm->onIntake = [seen](const std::string& text, Intake result) {
        auto read = TzCommon::Functions::ToObj_FromJson<Model::Response>(text);
        seen->emplace_back(read ? read->timeStamp : -1, result);
    };
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    Deliver(Message("DiceRolled", top));
    Deliver(Message("DiceRolled", 200));
    Deliver(Message("TableDetail", 210));
    Drain();
    EXPECT_THAT(*seen, ElementsAre(std::pair{top, Intake::Accepted}, std::pair{200, Intake::Dropped},
                                   std::pair{210, Intake::Dropped}))
        << "a detail nobody asked for keeps the ordering";

    seen->clear();
    request->TableDetail();
    ASSERT_EQ(TableDetailsSent(), 1);
    Deliver(Message("TableDetail", 205, "", "", R"("success":true,"errorCode":0)", "table-other"));
    Deliver(Message("TableDetail", 210));
    Deliver(Message("DiceRolled", 209));
    Deliver(Message("TableDetail", 208));
    Deliver(Message("DiceRolled", 220));
    Drain();
    EXPECT_THAT(*seen, ElementsAre(std::pair{205, Intake::Dropped}, std::pair{210, Intake::Accepted},
                                   std::pair{209, Intake::Dropped}, std::pair{208, Intake::Dropped},
                                   std::pair{220, Intake::Accepted}));
    EXPECT_EQ(comm->oldTimeStamp, 220);
}

// A stamp far ahead of the latest the server has sent is no order to follow: it is dropped and logged,
// and the table goes on. The table detail the client asked for still sets the order, whatever its stamp.
TEST_F(IntakeTest, AStampFarAheadOfTheServersTimeIsDroppedAndLogged) {
    ludo::LogCapture log;
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    const std::int64_t now = 1'767'000'000'000'000;
    Deliver(Message("DiceRolled", now));
    Deliver(Message("DiceRolled", top));
    Deliver(Message("DiceRolled", now + MessageOrdering::kMaxLead + 1));
    Deliver(Message("DiceRolled", now + 10));
    Drain();
    EXPECT_THAT(board->stamps, ElementsAre(now, now + 10));
    EXPECT_EQ(log.CountStartingWith("2 game message(s) stamped far ahead of the server's time"), 1u);

    board->stamps.clear();
    request->TableDetail();
    Deliver(Message("TableDetail", top - 5));
    Deliver(Message("DiceRolled", now + 20));
    Deliver(Message("DiceRolled", top - 4));
    Drain();
    EXPECT_THAT(board->stamps, ElementsAre(top - 5, top - 4)) << "the detail asked for set the order";
}

TEST_F(IntakeTest, APingIsAnsweredUnlessThePlayerIsLeavingAndNeverTouchesTheOrdering) {
    struct Case {
        bool isClose;
        bool isBack;
        std::size_t pongs;
    };
    for (const auto& c : {Case{false, false, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        session->sent.clear();
        comm->oldTimeStamp = 100;
        root.isClose = c.isClose;
        root.isBack = c.isBack;
        Deliver(Message("Ping", 5));
        Drain();
        EXPECT_EQ(session->sent.size(), c.pongs);
        EXPECT_EQ(comm->oldTimeStamp, 100);
        EXPECT_TRUE(board->stamps.empty());
    }
    root.isClose = root.isBack = false;
    Deliver(Message("Ping", 5));
    Drain();
    ASSERT_EQ(session->Requests().size(), 1u);
    EXPECT_EQ(session->Requests()[0]->action, "Pong");
}

TEST_F(IntakeTest, TheDefaultStateIsNumberedShortlyAfterTheStart) {
    // The screen started in OpenScreen's frame; the numbering is due 0.1 s later.
    EXPECT_EQ(State().chairs[3]->index, -1);
    StepFor(0.1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(State().chairs[static_cast<std::size_t>(i)]->index, i);
    }
}

TEST_F(IntakeTest, ATableDetailWithoutATurnTimerTakesTheTableTurnTime) {
    for (auto [countDown, expected] : {std::pair{0, 30}, std::pair{12, 12}}) {
        comm->oldTimeStamp = 0;
        Deliver(
            Message("TableDetail", 10,
                    R"("tableStatus":"Turn","tableConfig":{"turnTime":30},"tableTurnTimer":{"countDown":)" +
                        std::to_string(countDown) +
                        "},"
                        R"("chairs":)" +
                        FourChairs()));
        Drain();
        EXPECT_EQ(State().tableTurnTimer->countDown, expected);
        EXPECT_EQ(State().tableStatus, "Turn");
    }
}

TEST_F(IntakeTest, EachGameEventTakesOnlyTheChairFieldsItOwns) {
    Deliver(Message("TableDetail", 1, R"("diceNumber":1,"chairs":)" + FourChairs(5, "Active")));
    Drain();
    const auto seat1 = State().chairs[1];

    Deliver(Message("TokenPlayed", 2, R"("diceNumber":6,"chairs":)" + FourChairs(9, "Left")));
    Drain();
    EXPECT_EQ(seat1->countScore, 9);
    EXPECT_EQ(seat1->playerStatus, "Active");
    EXPECT_EQ(State().diceNumber, 1);

    Deliver(Message("DiceRolled", 3, R"("diceNumber":4,"chairs":)" + FourChairs(20, "Waiting")));
    Drain();
    EXPECT_EQ(State().chairs[1], seat1) << "the stored chair record stays the same object";
    EXPECT_EQ(seat1->countScore, 9);
    EXPECT_EQ(seat1->playerStatus, "Waiting");
    EXPECT_EQ(State().diceNumber, 4);
    EXPECT_TRUE(comm->isGameJoin);
}

TEST_F(IntakeTest, ADiceTurnWithAnotherScoreAsksForOneTableDetailATenthOfASecondLater) {
    Deliver(Message("TableDetail", 1, R"("chairs":)" + FourChairs(5)));
    Drain();
    session->sent.clear();

    Deliver(Message("DiceTurn", 2, R"("chairs":)" + FourChairs(7, "Turn")));
    Drain();
    EXPECT_EQ(TableDetailsSent(), 0);
    EXPECT_EQ(State().chairs[1]->countScore, 5);
    EXPECT_EQ(State().chairs[1]->playerStatus, "Turn");
    StepFor(0.09);
    EXPECT_EQ(TableDetailsSent(), 0);
    StepFor(0.02);
    EXPECT_EQ(TableDetailsSent(), 1);
    StepFor(1);
    EXPECT_EQ(TableDetailsSent(), 1);
}

TEST_F(IntakeTest, ABadTextIsSkippedTheRestOfItsBatchStillRunsAndOneResyncIsAsked) {
    Deliver(Message("DiceRolled", 100));
    Deliver("{not json at all");
    Deliver("[1,2,3]");
    Deliver(Message("DiceRolled", 110));
    Drain();
    EXPECT_THAT(board->stamps, ElementsAre(100, 110));
    EXPECT_EQ(TableDetailsSent(), 1);
    Drain();
    EXPECT_EQ(TableDetailsSent(), 1);
}

TEST_F(IntakeTest, ABatchWithAFailureAsksForNoResyncWithoutALaunchTable) {
    root.gameInfo_responnse->tableId.clear();
    Deliver("{broken}");
    Drain();
    EXPECT_EQ(TableDetailsSent(), 0);
}

// Several delivery threads append while the main loop drains: nothing is lost and each thread's
// messages are dispatched in the order it delivered them. Together they send as many as the queue holds,
// so that none is dropped however the drains fall.
TEST_F(IntakeTest, DeliveriesFromSeveralThreadsAreAllDispatchedInTheirOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = static_cast<int>(MessageHandOff::kMaxQueuedTexts) / kThreads;
    std::vector<std::thread> threads;
    std::atomic<int> finished{0};
    auto callback = session->messageCallback;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, callback, &finished] {
            for (int i = 0; i < kEach; ++i) {
                const std::string text = Message("DiceRolled", 0, "", "",
                                                 R"("success":true,"errorCode":0,"message":")" +
                                                     std::to_string(t) + ":" + std::to_string(i) + R"(")");
                callback(CompressAndDecomperassion::Compress(text).bytes, "key");
            }
            ++finished;
        });
    }
    while (finished < kThreads) {
        Drain();
    }
    for (auto& thread : threads) {
        thread.join();
    }
    Drain();
    ASSERT_EQ(board->messages.size(), static_cast<std::size_t>(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (const auto& message : board->messages) {
        const int t = std::stoi(message.substr(0, message.find(':')));
        EXPECT_EQ(std::stoi(message.substr(message.find(':') + 1)), next[static_cast<std::size_t>(t)]++);
    }
}

// No message of a game comes near a megabyte: a body whose content would be larger is dropped before
// it is inflated, and the reason is logged by the main loop; one just within the cap goes through.
TEST_F(IntakeTest, ABodyThatWouldInflatePastAMegabyteIsDropped) {
    ludo::LogCapture log;
    root.isDebug = true;
    const auto padded = [](std::size_t size) {
        std::string text = Message("DiceRolled", 100, "", "", R"("success":true,"errorCode":0,"message":"")");
        text.insert(text.find(R"("message":"")") + 11, size - text.size(), 'x');
        return text;
    };
    Deliver(padded(MessageHandOff::kMaxMessageBytes + 1));
    Drain();
    EXPECT_TRUE(board->stamps.empty());
    EXPECT_EQ(log.CountStartingWith("A game message was dropped: "), 1u);
    Deliver(padded(MessageHandOff::kMaxMessageBytes));
    Drain();
    EXPECT_THAT(board->stamps, ElementsAre(100));
}

// A flood fills the queue between two drains: what comes past its bound is dropped, the client asks once
// for the table detail to catch up, and the next flood asks again.
TEST_F(IntakeTest, PastTheQueuesBoundMessagesAreDroppedAndTheTableDetailIsAskedForOnce) {
    ludo::LogCapture log;
    const auto flood = [&](std::int64_t first) {
        auto callback = session->messageCallback;
        std::thread([&, callback] {
            for (std::size_t i = 0; i < MessageHandOff::kMaxQueuedTexts + 100; ++i) {
                const auto stamp = first + static_cast<std::int64_t>(i);
                callback(CompressAndDecomperassion::Compress(Message("DiceRolled", stamp)).bytes, "key");
            }
        }).join();
    };
    flood(1000);
    Drain();
    EXPECT_EQ(board->stamps.size(), MessageHandOff::kMaxQueuedTexts);
    EXPECT_EQ(board->stamps.back(), 1000 + static_cast<std::int64_t>(MessageHandOff::kMaxQueuedTexts) - 1);
    EXPECT_EQ(TableDetailsSent(), 1);
    EXPECT_EQ(log.Count("The intake is full: game messages are dropped until it has room again"), 1u);

    flood(5000);
    Drain();
    EXPECT_EQ(TableDetailsSent(), 1) << "a flood that goes on asks once";
    Drain();
    EXPECT_EQ(log.Count("200 game messages were dropped while the intake was full"), 1u);
    flood(9000);
    Drain();
    EXPECT_EQ(TableDetailsSent(), 2) << "the next flood asks again";
}

// The delivery thread may hold the callback while the screen goes; a late call must not reach it.
TEST_F(IntakeTest, ADeliveryAfterTheScreenIsGoneIsRefused) {
    auto late = session->messageCallback;
    comm->Object().Destroy();
    Step();
    EXPECT_FALSE(session->messageCallback) << "removed when the screen became inactive";
    late(CompressAndDecomperassion::Compress(Message("DiceRolled", 1)).bytes, "key");
    Drain();
    EXPECT_TRUE(board->stamps.empty());
}

// Someone may still hold the screen's memory after it was destroyed (a delivery on its way, a job of the
// main loop): the delivery thread asks the screen's state, not only whether its memory is there.
TEST_F(IntakeTest, ADeliveryToADestroyedScreenWhoseMemoryIsStillHeldQueuesNothing) {
    auto late = session->messageCallback;
    const std::shared_ptr<ludo::Component> held = comm->shared_from_this();
    comm->Object().Destroy();
    Step();
    ASSERT_TRUE(comm->IsDestroyed());
    const auto body = CompressAndDecomperassion::Compress(Message("DiceRolled", 1)).bytes;
    std::thread([&late, &body] { late(body, "key"); }).join();
    std::lock_guard lock(comm->queueLock);
    EXPECT_TRUE(comm->receivedJsons.empty());
}

}  // namespace
}  // namespace protocol_test
