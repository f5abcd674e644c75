// The real game screen (the "GamePlayScene" builder: intake, dispatcher, board, seats, tokens and the
// screens around them), fed batches of message texts.
//
// Input: a launch record (the JSON of GameManager::GameInfo_Response) on the first line, then message
// texts, one a line; an empty line ends a batch. Each batch is delivered as the broker's thread delivers
// bodies (gzip through the session's message callback), then 1 s of frames runs on a manual clock: the
// drain, ordering, chair rotation, merge and dispatch, and the board's routines, tweens and timers. After
// the frames the session completes the subscriptions it was asked for, every alert is answered with OK
// and the local player taps his dice and his tokens, as a player would; a way back to the lobby unloads
// the screen, and the rest of the input goes unread. Every HTTP request (avatars, the network probe)
// goes to a proxy on a closed loopback port, so no input reaches the network.
//
// Besides the sanitizers, every batch checks what the rest of the client relies on: the merged table
// state holds no missing sub-record or list element, and every request the screen published reads back
// as a request record. At the end of the input the state must write and read back as itself.
#include <spdlog/spdlog.h>

#include <stdlib.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "board/Chair.h"
#include "board/Token.h"
#include "platform/Log.h"
#include "platform/codec/JsonMapper.h"
#include "platform/engine/Button.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ViewObject.h"
#include "protocol/GamePlayCommunication.h"
#include "scenes/GamePlayScene.h"
#include "transport/BrokerSession.h"
#include "wire/CompressAndDecomperassion.h"
#include "wire/RequestResponseModel.h"

namespace {

using Model = RequestResponseModel;
using Response = Model::Response;

// A second of the board per batch: enough for a dice turn's wait and most moves, short enough that
// later batches still overlap the routines of earlier ones.
constexpr double kFrame = 0.05;
constexpr int kFramesPerBatch = 20;
// Enough for any game; an input of empty lines cannot run for ever.
constexpr std::size_t kMaxBatches = 64;

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "%s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// A broker session that is connected at once, completes subscriptions when the harness says so and
// keeps what the screen publishes.
class FuzzSession : public BrokerSession {
  public:
    MessageCallback messageCallback;
    std::vector<Subscribed> pendingSubscribed;
    std::vector<std::string> sent;
    std::string playerKey;
    std::string tableKey;
    std::string boundTableKey;

    void Connect(std::function<void()> connect) override {
        if (connect) {
            connect();
        }
    }
    void SubscribeQueue(Subscribed onSubscribed) override {
        pendingSubscribed.push_back(std::move(onSubscribed));
    }
    bool PublicChannelIsConnected() override { return !tableKey.empty() && boundTableKey == tableKey; }
    bool SendMessage(const std::string& message) override {
        sent.push_back(message);
        return true;
    }
    std::string GetPlayerRoutingKey() const override { return playerKey; }
    void SetPlayerRoutingKey(const std::string& key) override { playerKey = key; }
    std::string GetTableRoutingKey() const override { return tableKey; }
    void SetTableRoutingKey(const std::string& key) override { tableKey = key; }
    void SetMessageCallback(MessageCallback callback) override { messageCallback = std::move(callback); }
    void SetConnectCallback(std::function<void()>) override {}
    void SetConnectionStarted(bool) override {}
    bool IsConnected() const override { return true; }
    void UnSubscribeAll() override {}
    void CloseAsync(std::function<void()> closed) override {
        if (closed) {
            closed();
        }
    }

    void CompleteSubscriptions() {
        auto pending = std::move(pendingSubscribed);
        pendingSubscribed.clear();
        for (auto& done : pending) {
            boundTableKey = tableKey;
            if (done) {
                done(true, {});
            }
        }
    }
};

// Every nested record of `record` is present and no list holds a missing element, as the reader
// promises for records with a default instance.
void CheckComplete(const ludo::JsonRecordInfo& info, const void* record, std::string_view path) {
    for (const ludo::JsonField& field : info.fields) {
        const void* member = field.Member(record);
        if (field.kind == ludo::JsonKind::Record) {
            const ludo::JsonRecordInfo& nested = field.nested();
            const void* inner = nested.getRecord(member);
            if (inner == nullptr) {
                Fail("the table state lacks a sub-record", std::string(path) + "." + std::string(field.name));
            }
            CheckComplete(nested, inner, field.name);
        } else if (field.kind == ludo::JsonKind::RecordList) {
            const ludo::JsonRecordInfo& nested = field.nested();
            for (std::size_t i = 0; i < nested.listSize(member); ++i) {
                const void* element = nested.listAt(member, i);
                if (element == nullptr) {
                    Fail("the table state holds a missing list element",
                         std::string(path) + "." + std::string(field.name));
                }
                CheckComplete(nested, element, field.name);
            }
        }
    }
}

// The real game screen, as the scene manager builds it, on a manual clock with the fuzz session.
class FuzzScreen {
  public:
    explicit FuzzScreen(std::shared_ptr<GameManager::GameInfo_Response> launch) {
        auto& scene = loop_.Scenes().ActiveScene();
        auto& root = scene.CreateRoot("GameManager").AddComponent<GameManager>();
        root.isDebug = true;
        root.Guid = "fuzz-run";
        // The login record names the launched player too, as the web lobby's does.
        if (launch) {
            root.tempLoginResponse->playerId = launch->playerId;
        }
        root.gameInfo_responnse = std::move(launch);
        loop_.Scenes().DontDestroyOnLoad(root.Object());
        GamePlayScene::Options options;
        options.session = session_;
        options.probeAddress = "http://127.0.0.1:1/";
        options.closeSession = [](std::function<void()> closed) { closed(); };
        options.services = [this](GameScreenServices& services) { Answer(services); };
        canvas_ = GamePlayScene::Build(scene, options).GetHandle();
        comm_ =
            ludo::MakeHandle(canvas_->Find("GamePlayCommunication")->GetComponent<GamePlayCommunication>());
        RunFrames();
    }
    ~FuzzScreen() { loop_.Scenes().DestroyAll(); }
    FuzzScreen(const FuzzScreen&) = delete;
    FuzzScreen& operator=(const FuzzScreen&) = delete;

    bool Open() const { return static_cast<bool>(comm_); }

    void RunBatch(const std::vector<std::string_view>& texts) {
        for (std::string_view text : texts) {
            auto body = CompressAndDecomperassion::Compress(text);
            if (session_->messageCallback) {
                session_->messageCallback(std::move(body.bytes), "BroadCast_Public_fuzz");
            }
        }
        RunFrames();
        session_->CompleteSubscriptions();
        auto answers = std::move(alerts_);
        alerts_.clear();
        for (auto& answer : answers) {
            if (answer) {
                answer(true);
            }
        }
        TapAsAPlayer();
        // The answers may have sent the screen away; it goes at the end of the next frame.
        RunFrames(1);
        Check();
    }

    // The merged table state writes and reads back as itself. Checked once, at the end of an input:
    // writing the state costs more than a batch does.
    void CheckReadBack() const {
        auto* comm = comm_.Get();
        if (comm == nullptr) {
            return;
        }
        const std::string state = ludo::JsonMapper::Serialize(*comm->gameData);
        ludo::JsonReadStatus status;
        auto back = ludo::JsonMapper::Parse<Response>(state, &status);
        if (!back || !status.clean() || ludo::JsonMapper::Serialize(*back) != state) {
            Fail("the table state does not read back as itself", state);
        }
    }

  private:
    // Every alert is answered with OK, as a player would; the way back to the lobby unloads the screen;
    // the REST question is asked and never answered (the real client would go to the network).
    void Answer(GameScreenServices& services) {
        const auto alert = [this](const std::string&, const std::string&,
                                  GameScreenServices::AlertAction action) {
            alerts_.push_back(std::move(action));
        };
        services.ShowMessage_WithOk = alert;
        services.ShowMessage = alert;
        services.MakeRequestGET = [](const std::string&, const std::string&, auto) {};
        services.ReferashPage = [this](ludo::Handle<ludo::ViewObject>) {
            if (auto* canvas = canvas_.Get()) {
                canvas->Destroy();
            }
        };
    }

    // What a player can tap on the board: his dice, and each of his tokens (a token that is no choice
    // ignores the tap).
    void TapAsAPlayer() {
        ludo::ViewObject* seat =
            canvas_ ? canvas_->Find("GamePlayManager/gamePlay/playerController/Seat0") : nullptr;
        if (seat == nullptr) {
            return;
        }
        for (const char* dice : {"main_dice_Obj", "dice_Obj"}) {
            if (ludo::ViewObject* object = seat->Find(dice);
                object != nullptr && object->ActiveInHierarchy()) {
                if (auto* button = object->GetComponent<ludo::Button>()) {
                    button->Click();
                }
            }
        }
        if (auto* chair = seat->GetComponent<Chair>()) {
            for (const auto& token : chair->token) {
                if (Quorvel::Tournament_Ludo::Token* t = token.Get()) {
                    t->TokenTrigger();
                }
            }
        }
    }

    void RunFrames(int frames = kFramesPerBatch) {
        for (int i = 0; i < frames; ++i) {
            clock_.Advance(kFrame);
            loop_.Tick();
        }
    }

    void Check() {
        for (const std::string& request : session_->sent) {
            ludo::JsonReadStatus status;
            if (!ludo::JsonMapper::Parse<Model::GamePlayRequest>(request, &status) || !status.clean()) {
                Fail("a published request does not read back as a request", request);
            }
        }
        session_->sent.clear();
        auto* comm = comm_.Get();
        if (comm == nullptr) {
            return;
        }
        CheckComplete(Response::JsonInfo(), comm->gameData.get(), "gameData");
    }

    ludo::ManualClock clock_;
    ludo::FrameLoop loop_{clock_};
    std::shared_ptr<FuzzSession> session_ = std::make_shared<FuzzSession>();
    std::vector<GameScreenServices::AlertAction> alerts_;
    ludo::Handle<ludo::ViewObject> canvas_;
    ludo::Handle<GamePlayCommunication> comm_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The screen logs a line for every table it joins and, with the debug switch on, every message;
    // thousands of runs a second would spend their time writing them. The log hooks still run.
    ludo::Log::SetDebug(false);
    if (auto logger = spdlog::get("ludo")) {
        logger->set_level(spdlog::level::off);
    }
    // Avatars and the network probe are addresses from the input.
    for (const char* proxy : {"ALL_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy"}) {
        setenv(proxy, "http://127.0.0.1:1", 1);
    }
    unsetenv("NO_PROXY");
    unsetenv("no_proxy");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t firstEnd = input.find('\n');
    if (firstEnd == std::string_view::npos) {
        return -1;
    }
    auto launch = ludo::JsonMapper::Parse<GameManager::GameInfo_Response>(input.substr(0, firstEnd));
    input.remove_prefix(firstEnd + 1);

    FuzzScreen screen(std::move(launch));
    std::vector<std::string_view> batch;
    std::size_t batches = 0;
    while (screen.Open() && batches < kMaxBatches) {
        const std::size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        if (line.empty()) {
            screen.RunBatch(batch);
            batch.clear();
            ++batches;
        } else {
            batch.push_back(line);
        }
        if (end == std::string_view::npos) {
            if (!batch.empty() && screen.Open()) {
                screen.RunBatch(batch);
            }
            break;
        }
        input.remove_prefix(end + 1);
    }
    screen.CheckReadBack();
    return 0;
}
