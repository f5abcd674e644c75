// Cost of the game message intake: the delivery thread's share (inflate and queue one body) and the main
// loop's share (parse, order, rotate, merge and start the dispatch of one message) for each kind of
// message a running game brings, and the drain of a burst of 512 queued bodies (as many as the intake
// queues) in one 0.05 s step of the frame loop. The messages are written from filled records with every
// member, as the server writes them: a turn message carries the whole table model of four seated chairs,
// not only what it changes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "platform/codec/JsonMapper.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/ViewObject.h"
#include "protocol/GamePlayCommunication.h"
#include "protocol/GamePlayRequest.h"
#include "protocol/MessageHandOff.h"
#include "tests/support/GameMessageCorpus.h"
#include "tests/support/QuietBrokerSession.h"
#include "wire/CompressAndDecomperassion.h"
#include "wire/RequestResponseModel.h"

namespace {

using Model = RequestResponseModel;
using Corpus = ludo::GameMessageCorpus;

using QuietSession = ludo::testing::QuietBrokerSession;

// The local player sits on chair 2, so every message's chairs are rotated.
const std::string& LocalPlayer() {
    static const std::string id = Corpus::Guid(102);
    return id;
}

// One message of the running game, stamped `stamp` (0 puts it outside the ordering). The scores stay
// the same from message to message, so a dice turn asks for no table detail.
std::string Message(const std::string& action, std::int64_t stamp) {
    auto r = Corpus::Envelope(action, stamp, 1767052800123LL, "table-1");
    auto& table = *r->responsePacket->tableModel;
    Corpus::FillTable(table, action == "TableDetail" ? "GameRunning" : "Turn");
    if (action == "TableDetail") {
        Corpus::FillTemplate(*r->responsePacket->template_);
    }
    if (action == "TokenPlayed") {
        Corpus::AddTokenMovements(table);
    }
    return ludo::JsonMapper::Serialize(*r);
}

// The text as the delivery thread queues it: inflated from the compressed body, with the spare room
// the inflater leaves behind it.
std::string Delivered(const std::string& text) {
    return CompressAndDecomperassion::Decompress(CompressAndDecomperassion::Compress(text).bytes).text;
}

struct Screen {
    Screen() {
        auto& rootObject = loop.Scenes().ActiveScene().CreateRoot("GameManager");
        root = &rootObject.AddComponent<GameManager>();
        root->gameInfo_responnse = std::make_shared<GameManager::GameInfo_Response>();
        root->gameInfo_responnse->tableId = "table-1";
        root->gameInfo_responnse->playerId = LocalPlayer();
        auto& object = loop.Scenes().ActiveScene().CreateRoot("GamePlayCommunication");
        object.SetActive(false);
        object.AddComponent<GamePlayRequest>();
        comm = &object.AddComponent<GamePlayCommunication>();
        comm->session = std::make_shared<QuietSession>();
        object.SetActive(true);
        // The chairs are numbered 0.1 s after the start, before the first table detail comes.
        Frame(0.01);
        Frame(0.2);
        // The state a running game has when turn messages come: one table detail taken over.
        comm->ProcessMessage(Message("TableDetail", 0));
        Frame(0.01);
    }
    void Frame(double seconds) {
        clock.Advance(seconds);
        loop.Tick();
    }
    ludo::ManualClock clock;
    ludo::FrameLoop loop{clock};
    GameManager* root = nullptr;
    GamePlayCommunication* comm = nullptr;
};

// Stamp 0 keeps every repetition inside the ordering. The messages go in runs of kRun between two
// frames, so that the timer's own cost (a system call here) is spread over the run; the time is
// reported per message (`per_msg`).
void BM_ProcessMessage(benchmark::State& state, const std::string& action) {
    constexpr int kRun = 100;
    Screen screen;
    const std::string text = Delivered(Message(action, 0));
    for (auto _ : state) {
        for (int n = 0; n < kRun; ++n) {
            benchmark::DoNotOptimize(screen.comm->ProcessMessage(text));
        }
        // Let the dispatch routines finish so that they do not pile up; the frame is not counted.
        state.PauseTiming();
        screen.Frame(0.01);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRun);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRun * text.size()));
    state.counters["bytes/msg"] = static_cast<double>(text.size());
    state.counters["per_msg"] = benchmark::Counter(static_cast<double>(state.iterations() * kRun),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_ProcessMessage, TableDetail, std::string("TableDetail"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ProcessMessage, DiceTurn, std::string("DiceTurn"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ProcessMessage, DiceRolled, std::string("DiceRolled"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ProcessMessage, TokenPlayed, std::string("TokenPlayed"))->Unit(benchmark::kMicrosecond);

// The parts of the main loop's share: the read of a text into a new record alone, and making and
// dropping the default record that a read starts from.
void BM_Parse(benchmark::State& state, const std::string& action) {
    const std::string text = Message(action, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ludo::JsonMapper::Parse<Model::Response>(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_Parse, TableDetail, std::string("TableDetail"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Parse, DiceTurn, std::string("DiceTurn"))->Unit(benchmark::kMicrosecond);

void BM_DefaultRecord(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::make_shared<Model::Response>());
    }
}
BENCHMARK(BM_DefaultRecord)->Unit(benchmark::kMicrosecond);

// A burst as a stalled link delivers it: as many bodies of a game in progress as the intake queues
// (512: a table detail, then the turns of four players in stamp order) queued by the delivery thread,
// then the one frame whose 0.05 s drain step takes them all. The time is that frame; `fits` is 1 when it
// stays inside one period.
void BM_Burst(benchmark::State& state) {
    constexpr int kBurst = static_cast<int>(MessageHandOff::kMaxQueuedTexts);
    constexpr double kPeriod = 0.05;
    Screen screen;
    static constexpr std::array<const char*, 4> kTurn = {"DiceTurn", "DiceRolled", "TokenTurn",
                                                         "TokenPlayed"};
    std::vector<std::vector<std::uint8_t>> bodies;
    std::size_t bytes = 0;
    for (int n = 0; n < kBurst; ++n) {
        const std::string action =
            n == 0 ? "TableDetail" : kTurn[static_cast<std::size_t>(n - 1) % kTurn.size()];
        const std::string text = Message(action, 639036541801234567LL + 10000LL * n);
        bytes += text.size();
        bodies.push_back(CompressAndDecomperassion::Compress(text).bytes);
    }
    double worst = 0;
    for (auto _ : state) {
        // The delivery thread's share, not counted: inflate and queue every body.
        state.PauseTiming();
        screen.comm->oldTimeStamp = 0;
        for (const auto& body : bodies) {
            screen.comm->OnMessage_Fun(body, "BroadCast_Public_table-1");
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        screen.Frame(kPeriod);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, seconds);
        state.PauseTiming();
        if (!screen.comm->receivedJsons.empty()) {
            state.SkipWithError("the drain did not take the burst");
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["per_msg"] = benchmark::Counter(static_cast<double>(state.iterations() * kBurst),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["fits"] = worst < kPeriod ? 1 : 0;
}
BENCHMARK(BM_Burst)->Unit(benchmark::kMillisecond);

void BM_Delivery(benchmark::State& state) {
    Screen screen;
    const auto body = CompressAndDecomperassion::Compress(Message("TableDetail", 0)).bytes;
    for (auto _ : state) {
        screen.comm->OnMessage_Fun(body, "BroadCast_Public_table-1");
        std::lock_guard lock(screen.comm->queueLock);
        screen.comm->receivedJsons.clear();
    }
}
BENCHMARK(BM_Delivery)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
