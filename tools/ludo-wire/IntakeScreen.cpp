/*
 * Drives the game screen's intake by hand, with a manual clock in place of real time. A batch is
 * first queued whole on the communication object, then frames are ticked so that its drain takes
 * the texts. The onIntake callback fills the reports in order, with next_ as the cursor, and moves
 * along whatever requests the session has captured so far.
 */
#include "tools/ludo-wire/IntakeScreen.h"

#include <mutex>

#include "app/Functions.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ViewObject.h"
#include "protocol/GamePlayRequest.h"
#include "tools/ludo-wire/CapturedSession.h"

namespace {

using Intake = GamePlayCommunication::Intake;

constexpr double kFrame = 0.01;
// At 0.01 a frame this makes 20 ticks per batch.
constexpr double kBatchSeconds = 0.2;

}  // namespace

IntakeScreen::IntakeScreen(std::shared_ptr<GameManager::GameInfo_Response> launch)
    : session_(std::make_shared<CapturedSession>()) {
    auto& scene = loop_.Scenes().ActiveScene();
    auto& root = scene.CreateRoot("GameManager").AddComponent<GameManager>();
    root.gameInfo_responnse = std::move(launch);
    auto& object = scene.CreateRoot("GamePlayCommunication");
    // Inactive while the session, the dispatch flag and the callback are set, so that activation
    // finds them in place.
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

IntakeScreen::~IntakeScreen() {
    // Runs before the members are destroyed, so the scene's objects go while the session and the
    // reports that the callback uses still exist.
    loop_.Scenes().DestroyAll();
}

std::vector<LineReport> IntakeScreen::RunBatch(
    const std::vector<std::pair<std::size_t, std::string>>& lines) {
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
    // An empty state marks a report the callback never filled. With A before the batch and states
    // "", B, "" the reports end up as A, B, B.
    for (auto& report : reports_) {
        if (report.state.empty()) {
            report.state = state;
        }
        state = report.state;
    }
    // Requests still in the session went out after the last intake callback, so they go to the
    // last line.
    if (!reports_.empty()) {
        TakeRequests(reports_.back());
    }
    return std::move(reports_);
}

// Judges by the growth of the queue whether the text was taken. No frame is ticked between the two
// readings.
bool IntakeScreen::Queue(const std::string& text) {
    std::size_t before = 0;
    {
        std::lock_guard lock(comm_->queueLock);
        before = comm_->receivedJsons.size();
    }
    comm_->DecompressValue(text);
    std::lock_guard lock(comm_->queueLock);
    return comm_->receivedJsons.size() > before;
}

void IntakeScreen::OnIntake(Intake result) {
    // Unqueued lines get no callback, so the cursor steps over them: with queued flags yes, no,
    // yes the second callback fills the third report.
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

void IntakeScreen::TakeRequests(LineReport& report) {
    for (std::string& request : session_->sent) {
        report.requests.push_back(std::move(request));
    }
    // The strings were moved from; without the clear the next report would receive their remains
    // as requests.
    session_->sent.clear();
}

std::string IntakeScreen::State() const {
    return TzCommon::Functions::ToJsonString(*comm_->gameData);
}

void IntakeScreen::RunFrames(double seconds) {
    // The half frame absorbs rounding in the sum: for 0.2 the limit is 0.195, so the tick at about
    // 0.19 runs and the one at about 0.20 does not.
    for (double done = 0; done < seconds - kFrame / 2; done += kFrame) {
        clock_.Advance(kFrame);
        loop_.Tick();
    }
}
