#include <cstddef>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/Functions.h"
#include "app/GameManager.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ViewObject.h"
#include "protocol/BrokerSession.h"
#include "protocol/GamePlayCommunication.h"
#include "protocol/GamePlayRequest.h"
#include "protocol/RequestResponseModel.h"
#include "tools/ludo-wire/WireCommand.h"

namespace {

using Intake = GamePlayCommunication::Intake;

constexpr double kFrame = 0.01;
constexpr double kBatchSeconds = 0.2;

// A broker session that never connects and keeps what the screen publishes. Without a connection the
// screen never subscribes nor asks for anything on its own, so every request it makes answers a line.
class CapturedSession : public BrokerSession {
  public:
    std::vector<std::string> sent;

    void Connect(std::function<void()>) override {}
    void SubscribeQueue(std::function<void()>) override {}
    bool PublicChannelIsConnected() override { return false; }
    void SendMessage(const std::string& message) override { sent.push_back(message); }
    std::string GetPlayerRoutingKey() const override { return playerKey_; }
    void SetPlayerRoutingKey(const std::string& key) override { playerKey_ = key; }
    std::string GetTableRoutingKey() const override { return tableKey_; }
    void SetTableRoutingKey(const std::string& key) override { tableKey_ = key; }
    void SetMessageCallback(MessageCallback) override {}
    void SetConnectCallback(std::function<void()>) override {}
    void SetConnectionStarted(bool) override {}

  private:
    std::string playerKey_;
    std::string tableKey_;
};

// What one input line became.
struct LineReport {
    std::size_t line = 0;
    bool queued = false;
    Intake result = Intake::Dropped;
    std::vector<std::string> requests;
    std::string state;
};

const char* ResultName(Intake result) {
    switch (result) {
        case Intake::Accepted:
            return "accepted";
        case Intake::Dropped:
            return "dropped";
        case Intake::Ping:
            return "ping";
        case Intake::Failed:
            return "error";
    }
    return "error";
}

// The request as the client wrote it, with the access token blanked as in the client's own request log:
// the output of this tool ends up in bug reports.
std::string Printable(const std::string& request) {
    auto record = TzCommon::Functions::ToObj_FromJson<RequestResponseModel::GamePlayRequest>(request);
    if (!record) {
        return "\"(not a request record)\"";
    }
    record->authorization.clear();
    return TzCommon::Functions::ToJsonString(*record);
}

void Print(const LineReport& report, std::ostream& out) {
    out << "{\"line\": " << report.line << ", \"result\": \"" << ResultName(report.result)
        << "\", \"requests\": [";
    for (std::size_t i = 0; i < report.requests.size(); ++i) {
        out << (i == 0 ? "" : ", ") << Printable(report.requests[i]);
    }
    out << "], \"state\": " << report.state << "}\n";
}

// One game screen assembled without a board, screens or broker: the root with the launch record, the
// request sender and the communication object with dispatch off, on a manual clock.
class IntakeScreen {
  public:
    explicit IntakeScreen(std::shared_ptr<GameManager::GameInfo_Response> launch) {
        auto& scene = loop_.Scenes().ActiveScene();
        auto& root = scene.CreateRoot("GameManager").AddComponent<GameManager>();
        root.gameInfo_responnse = std::move(launch);
        auto& object = scene.CreateRoot("GamePlayCommunication");
        object.SetActive(false);
        object.AddComponent<GamePlayRequest>();
        comm_ = &object.AddComponent<GamePlayCommunication>();
        comm_->session = session_;
        comm_->dispatchMessages = false;
        comm_->onIntake = [this](const std::string&, Intake result) { OnIntake(result); };
        object.SetActive(true);
        // The drain starts and the chairs are numbered, as they are long before the first message comes.
        RunFrames(kBatchSeconds);
    }
    ~IntakeScreen() { loop_.Scenes().DestroyAll(); }
    IntakeScreen(const IntakeScreen&) = delete;
    IntakeScreen& operator=(const IntakeScreen&) = delete;

    // Hands the lines over as the delivery thread does, runs the frames and reports each line.
    std::vector<LineReport> RunBatch(const std::vector<std::pair<std::size_t, std::string>>& lines) {
        reports_.clear();
        const std::string before = State();
        for (const auto& [number, text] : lines) {
            LineReport report;
            report.line = number;
            report.queued = Queue(text);
            reports_.push_back(std::move(report));
        }
        next_ = 0;
        RunFrames(kBatchSeconds);
        // Texts the intake never queued, and any the drain did not reach, show the state of the text
        // before them.
        std::string state = before;
        for (auto& report : reports_) {
            if (report.state.empty()) {
                report.state = state;
            }
            state = report.state;
        }
        if (!reports_.empty()) {
            TakeRequests(reports_.back());
        }
        return std::move(reports_);
    }

  private:
    bool Queue(const std::string& text) {
        std::size_t before = 0;
        {
            std::lock_guard lock(comm_->queueLock);
            before = comm_->receivedJsons.size();
        }
        comm_->DecompressValue(text);
        std::lock_guard lock(comm_->queueLock);
        return comm_->receivedJsons.size() > before;
    }

    void OnIntake(Intake result) {
        while (next_ < reports_.size() && !reports_[next_].queued) {
            ++next_;
        }
        if (next_ == reports_.size()) {
            return;
        }
        LineReport& report = reports_[next_++];
        report.result = result;
        TakeRequests(report);
        report.state = State();
    }

    void TakeRequests(LineReport& report) {
        for (std::string& request : session_->sent) {
            report.requests.push_back(std::move(request));
        }
        session_->sent.clear();
    }

    std::string State() const { return TzCommon::Functions::ToJsonString(comm_->gameData); }

    void RunFrames(double seconds) {
        for (double done = 0; done < seconds - kFrame / 2; done += kFrame) {
            clock_.Advance(kFrame);
            loop_.Tick();
        }
    }

    ludo::ManualClock clock_;
    ludo::FrameLoop loop_{clock_};
    std::shared_ptr<CapturedSession> session_ = std::make_shared<CapturedSession>();
    GamePlayCommunication* comm_ = nullptr;
    std::vector<LineReport> reports_;
    std::size_t next_ = 0;
};

bool Blank(const std::string& line) {
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

int Run(std::span<const std::string_view> args, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string launchFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--launch" && i + 1 < args.size()) {
            launchFile = std::string(args[++i]);
            continue;
        }
        err << "ludo-wire intake: unexpected argument '" << args[i] << "'\n";
        return 2;
    }
    if (launchFile.empty()) {
        err << "ludo-wire intake: --launch FILE is required\n";
        return 2;
    }
    auto launch = ReadLaunchRecord("intake", launchFile, err);
    if (!launch) {
        return 1;
    }

    IntakeScreen screen(std::move(launch));
    std::vector<std::pair<std::size_t, std::string>> batch;
    const auto runBatch = [&] {
        if (batch.empty()) {
            return;
        }
        for (const LineReport& report : screen.RunBatch(batch)) {
            Print(report, out);
        }
        out.flush();
        batch.clear();
    };
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        if (Blank(line)) {
            runBatch();
            continue;
        }
        if (line.back() == '\r') {
            line.pop_back();
        }
        batch.emplace_back(number, std::move(line));
    }
    runBatch();
    return 0;
}

}  // namespace

const WireCommand& IntakeCommand() {
    static const WireCommand command{
        "intake", "run game messages through the client's intake",
        "usage: ludo-wire intake --launch FILE < messages.jsonl\n\n"
        "Runs game messages (plain JSON, one a line) through the game screen's own intake, without the\n"
        "dispatcher and without a broker: ordering by timeStamp, the chair rotation, the merge into the\n"
        "table state, the \"Ping\" answer, the score check and the table-detail resynchronisation. FILE is\n"
        "a launch record (the JSON of GameManager::GameInfo_Response); its playerId, tableId and\n"
        "templateId are the launched player's.\n\n"
        "Lines up to an empty line form one drain batch, as if they had all arrived within one 0.05 s\n"
        "period; the end of input ends the last batch. After each batch 0.2 s of frames run on a manual\n"
        "clock, so that delayed requests go out. For every message line one JSON object is printed:\n\n"
        "  {\"line\": N, \"result\": R, \"requests\": [...], \"state\": {...}}\n\n"
        "N is the line's number in the input (empty lines counted). R is \"accepted\" (ordered, rotated\n"
        "and merged), \"dropped\" (stale, a JSON null, or too short to be queued), \"ping\" (answered, "
        "never\n"
        "merged) or \"error\" (not JSON, or lacking a part its merge needs; the batch goes on and then asks\n"
        "for a fresh table detail). requests are the requests the client published, as it writes them but\n"
        "with the access token blanked: on the line that sent them, or on the batch's last line when they\n"
        "went out after the batch's lines (a delayed request, the resynchronisation). state is the\n"
        "merged table state gameData after the line.\n",
        &Run};
    return command;
}
