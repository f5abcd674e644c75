#include "protocol/MessageIntake.h"

#include "app/GameManager.h"
#include "platform/Log.h"
#include "platform/RunObserver.h"
#include "platform/codec/JsonMapper.h"
#include "platform/engine/FrameLoop.h"
#include "protocol/ChairRotation.h"
#include "protocol/GamePlayCommunication.h"
#include "protocol/TableSession.h"

namespace {

using Model = RequestResponseModel;

// The line is put together only when it is written.
template <class... Parts>
void DebugLog(const Parts&... parts) {
    if (GameManager::Debugging()) {
        std::string text;
        (text += ... += parts);
        ludo::Log::Info(text);
    }
}

const GameManager::GameInfo_Response* Launch() {
    return GameManager::Instance != nullptr ? GameManager::Instance->gameInfo_responnse.get() : nullptr;
}

bool IsPlainNull(const ludo::JsonReadStatus& status) {
    return status.error == "expected a JSON object, got null";
}

}  // namespace

MessageIntake::MessageIntake(GamePlayCommunication& owner, TableSession& table)
    : owner_(owner),
      table_(table),
      handOff_(owner.receivedJsons, owner.queueLock),
      ordering_(owner.oldTimeStamp) {}

ludo::Routine MessageIntake::Drain() {
    while (true) {
        co_await ludo::Wait(0.05);
        DrainBatch();
    }
}

// A text that cannot be read or merged is skipped and the rest of its batch is still processed in
// order; the batch then asks once for the table detail, which brings the state back in step. So does the
// first batch of a flood that filled the queue.
void MessageIntake::DrainBatch() {
    MessageHandOff::Batch batch = handOff_.Take();
    for (const auto& reason : batch.dropped) {
        DebugLog("A game message was dropped: ", reason);
    }
    bool resync = StartsAFlood(batch.overflowed);
    for (const auto& text : batch.texts) {
        const Result result = Process(text);
        resync = resync || result == Result::Failed;
        if (result == Result::Accepted) {
            if (ludo::RunObserver* observer = ludo::RunObserver::Current()) {
                observer->OnMessage(text);
            }
        }
        if (owner_.onIntake) {
            owner_.onIntake(text, result);
        }
    }
    ReportFarAhead();
    const auto* launch = Launch();
    if (resync && launch != nullptr && !launch->tableId.empty()) {
        owner_.AskTableDetail();
    }
}

bool MessageIntake::StartsAFlood(std::size_t overflowed) {
    if (overflowed == 0) {
        if (flooded_) {
            ludo::Log::Warning(std::to_string(floodDropped_) +
                               " game messages were dropped while the intake was full");
        }
        flooded_ = false;
        floodDropped_ = 0;
        return false;
    }
    floodDropped_ += overflowed;
    if (flooded_) {
        return false;
    }
    flooded_ = true;
    ludo::Log::Warning("The intake is full: game messages are dropped until it has room again");
    return true;
}

void MessageIntake::ReportFarAhead() {
    if (farAhead_ == 0) {
        return;
    }
    ludo::Log::Warning(std::to_string(farAhead_) +
                       " game message(s) stamped far ahead of the server's time " +
                       std::to_string(ordering_.LatestStamp()) + " were dropped, the first stamped " +
                       std::to_string(firstFarAhead_));
    farAhead_ = 0;
}

MessageIntake::Result MessageIntake::Process(const std::string& text) {
    // Every message passes here: its text is copied into a log line only when the line is written.
    DebugLog("GAMEPLAY:- ", text);
    ludo::JsonReadStatus status;
    // Delivered bodies keep the spare room the inflater leaves behind the text, so the reader can work on
    // the text where it is instead of copying it first.
    auto data = ludo::JsonMapper::ParseString<Model::Response>(text, &status);
    if (!data) {
        if (IsPlainNull(status)) {
            return Result::Dropped;
        }
        DebugLog(status.error);
        return Result::Failed;
    }
    if (owner_.IsDestroyed() || owner_.Object().IsDestroyQueued()) {
        return Result::Dropped;
    }
    if (data->action == "Ping") {
        AnswerPing();
        return Result::Ping;
    }
    if (!Admit(*data)) {
        return Result::Dropped;
    }
    ChairRotation::Rotate(*data);
    if (!owner_.SetGameData(data)) {
        DebugLog("A \"", data->action, "\" message lacks a part its merge needs");
        return Result::Failed;
    }
    // Before the dispatch: the result screen that the "Result" leads to shows the dice check.
    owner_.recorder.Take(data->action, text, owner_.Loop().Times().realTime, *owner_.gameData);
    if (owner_.dispatchMessages) {
        owner_.StartRoutine(owner_.Response(owner_.gameData, false));
    }
    return Result::Accepted;
}

// Any message the launch table sends shows that it answers; a flood of far-ahead stamps is reported
// once per batch.
bool MessageIntake::Admit(const Model::Response& message) {
    const bool ourTable = OurTable(message);
    const MessageOrdering::Verdict verdict =
        ordering_.Admit(message.timeStamp, ourTable && message.action == "TableDetail");
    if (verdict == MessageOrdering::Verdict::FarAhead) {
        firstFarAhead_ = farAhead_ == 0 ? message.timeStamp : firstFarAhead_;
        ++farAhead_;
    }
    if (verdict != MessageOrdering::Verdict::Accepted) {
        return false;
    }
    if (ourTable) {
        table_.TableAnswered();
    }
    return true;
}

// A ping is never ordered, merged or dispatched; it is answered unless the player is leaving.
void MessageIntake::AnswerPing() {
    const GameManager* root = GameManager::Instance;
    if (root == nullptr || root->isClose || root->isBack) {
        return;
    }
    if (GamePlayRequest* sender = owner_.Request()) {
        sender->Pong();
    }
}

bool MessageIntake::OurTable(const Model::Response& message) const {
    const auto* launch = Launch();
    return launch != nullptr && message.responsePacket && message.responsePacket->tableId == launch->tableId;
}
