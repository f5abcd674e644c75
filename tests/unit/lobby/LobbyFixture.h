/*
 * Builds enough of the app to run the web lobby in a test: a splash scene holding the root object,
 * the lobby and payment scenes, and in-memory doubles for the platform services. SetUp prepares
 * folders, page origin and permissions, registers the scenes and runs one frame, after which
 * `root` and `alert` can be used. A test then opens the lobby, posts messages as a page would and
 * reads what the doubles and the observer have recorded. TearDown undoes the process-wide
 * settings, so the next test starts from none of them.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/ModalAlert.h"
#include "lobby/CommonWebViewResponse.h"
#include "lobby/LobbyParts.h"
#include "lobby/LocalPageOrigin.h"
#include "lobby/WebViewManager.h"
#include "platform/DataFolder.h"
#include "platform/DownloadFolder.h"
#include "platform/RunObserver.h"
#include "platform/codec/JsonMapper.h"
#include "platform/headless/HeadlessAppLinks.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/headless/HeadlessIntents.h"
#include "platform/headless/HeadlessLocationService.h"
#include "platform/headless/HeadlessNotifications.h"
#include "platform/headless/HeadlessPermissions.h"
#include "platform/headless/HeadlessPushService.h"
#include "platform/headless/HeadlessSmsRetriever.h"
#include "platform/headless/HeadlessVibration.h"
#include "platform/headless/HeadlessWebViewFactory.h"
#include "platform/headless/MemoryKeyStore.h"
#include "scenes/MainDashBoardScene.h"
#include "scenes/PaymentScene.h"
#include "screens/Loader.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ScopedPlatformServices.h"
#include "tests/support/TempFolder.h"

namespace ludo::testing {

// Stands in for the board's alert on the root: it keeps every message and answers as the test says.
class RecordingAlert : public Behaviour, public ModalAlert {
  public:
    // One message together with its callback, which waits here until the test calls Answer.
    struct Shown {
        std::string header;
        std::string message;
        Action action;
    };
    // The other two variants end up here as well, so `shown` does not tell which buttons a message
    // asked for.
    void ShowMessage(const std::string& header, const std::string& message, Action action) override {
        shown.push_back({header, message, std::move(action)});
    }
    void ShowMessage_WithOk(const std::string& header, const std::string& message, Action action) override {
        ShowMessage(header, message, std::move(action));
    }
    void ShowMessage_WithClose(const std::string& header, const std::string& message,
                               Action action) override {
        ShowMessage(header, message, std::move(action));
    }
    // Needs at least one message and answers the latest. The callback is copied out first because
    // it may show another message, which can move the elements of `shown`. The message stays in
    // the list, so a second call answers it again.
    void Answer(bool ok) {
        Action action = shown.back().action;
        if (action) {
            action(ok);
        }
    }
    std::vector<Shown> shown;
};

// Keeps the page scripts the run observer hears.
class ScriptObserver : public RunObserver {
  public:
    struct Call {
        std::string name;
        std::vector<std::string> args;
    };
    void OnRequest(const std::string&) override {}
    void OnMessage(const std::string&) override {}
    void OnHttp(const std::string&, const std::string&, long) override {}
    void OnScene(const std::string&, const std::string&) override {}
    void OnTap(const ViewObject&, bool) override {}
    void OnScript(const std::string& name, const std::vector<std::string>& args) override {
        calls.push_back({name, args});
    }
    // `shown` tells a page drawn in view from one drawn while still hidden.
    void OnPagePaint(const std::string& url, bool shown) override { paints.push_back({url, shown}); }
    struct Paint {
        std::string url;
        bool shown = false;
    };
    std::vector<Call> calls;
    std::vector<Paint> paints;
};

// The app as far as the web lobby needs it: the root with its lobby parts, alert and loader in
// "Splash", and the real lobby and payment scenes, on headless doubles of every platform part. The
// local web server is taken to listen on 127.0.0.1:8411.
class LobbyFixture : public EngineTest {
  protected:
    // The address SetUp puts in place; a derived fixture with a real server sets its own
    // afterwards.
    static constexpr const char* kOrigin = "http://127.0.0.1:8411";

    void SetUp() override {
        // Folders, origin and permissions come before the splash is loaded, since the parts built
        // there may read them as soon as they start.
        DataFolder::SetPath(temp.Path() / "data");
        DownloadFolder::SetPath(temp.Path() / "Downloads");
        LocalPageOrigin::Set("127.0.0.1", 8411);
        permissions->grantAll = true;
        // Runs when the splash is loaded, not when it is registered. It leaves plain pointers in
        // the fixture, which are good only as long as the root object lives.
        loop.Scenes().Register("Splash", 0, [this](Scene& scene) {
            ViewObject& object = scene.CreateRoot("GameManager");
            root = &object.AddComponent<GameManager>();
            LobbyParts::AddTo(object);
            ViewObject& alertObject = object.CreateChild("alert_Obj");
            alert = &alertObject.AddComponent<RecordingAlert>();
            root->alert_Obj = alertObject.GetHandle();
            ViewObject& loaderObject = object.CreateChild("Loader_Obj");
            Loader::Build(loaderObject);
            root->Loader_Obj = loaderObject.GetHandle();
        });
        loop.Scenes().Register("MainDashBoard", 1, BuildMainDashBoardScene);
        // A bare root is enough here: the tests only need to see that the game's scene has taken
        // over.
        loop.Scenes().Register("GamePlayScene", 2, [](Scene& scene) { scene.CreateRoot("Board"); });
        loop.Scenes().Register("PaymentScene", 3, BuildPaymentScene);
        loop.Scenes().LoadScene("Splash");
        // The load takes effect in this frame; until then `root` and `alert` are null.
        Step();
        RunObserver::SetCurrent(&observer);
    }

    // The observer is a member of this fixture, so it is unhooked before anything else. The
    // folders and the origin are reset after the engine has gone, because its scenes may use them
    // until then.
    void TearDown() override {
        RunObserver::SetCurrent(nullptr);
        EngineTest::TearDown();
        DataFolder::Reset();
        DownloadFolder::Reset();
        LocalPageOrigin::Clear();
    }

    // Opens the lobby and runs it until the first page has been pushed its data.
    void OpenLobby() {
        loop.Scenes().LoadScene("MainDashBoard");
        StepFor(0.5);
    }

    // Ask again after a scene change: the reference is to the view that is live now, and another
    // lobby makes another one.
    HeadlessWebView& View() {
        auto view = webViews->Live();
        EXPECT_TRUE(view) << "no lobby web view";
        return *view;
    }

    std::vector<std::string>& Scripts() { return View().scripts; }

    // Wraps the type and text in the JSON envelope and hands it to the view, so the message takes
    // the same way in as one from a page.
    void Post(const std::string& type, const std::string& message = "") {
        CommonWebViewResponse envelope;
        envelope.type = type;
        envelope.message = message;
        View().PostMessage(JsonMapper::Serialize(envelope));
    }

    std::string ActiveScene() { return loop.Scenes().ActiveScene().Name(); }

    TempFolder temp;
    std::shared_ptr<HeadlessWebViewFactory> webViews = std::make_shared<HeadlessWebViewFactory>();
    std::shared_ptr<HeadlessPermissions> permissions = std::make_shared<HeadlessPermissions>();
    std::shared_ptr<HeadlessDialogs> dialogs = std::make_shared<HeadlessDialogs>();
    std::shared_ptr<HeadlessIntents> intents = std::make_shared<HeadlessIntents>();
    std::shared_ptr<HeadlessLocationService> location = std::make_shared<HeadlessLocationService>();
    std::shared_ptr<HeadlessSmsRetriever> sms = std::make_shared<HeadlessSmsRetriever>();
    std::shared_ptr<HeadlessPushService> push = std::make_shared<HeadlessPushService>();
    std::shared_ptr<HeadlessNotifications> notifications = std::make_shared<HeadlessNotifications>();
    std::shared_ptr<HeadlessAppLinks> appLinks = std::make_shared<HeadlessAppLinks>();
    std::shared_ptr<MemoryKeyStore> keyStore = std::make_shared<MemoryKeyStore>();
    std::shared_ptr<HeadlessVibration> vibration = std::make_shared<HeadlessVibration>();
    // Must stay below the doubles: members are initialised in the order they are declared, and
    // above them these pointers would still be empty.
    ScopedPlatformServices services{{.vibration = vibration,
                                     .keyStore = keyStore,
                                     .webViews = webViews,
                                     .permissions = permissions,
                                     .dialogs = dialogs,
                                     .intents = intents,
                                     .location = location,
                                     .sms = sms,
                                     .push = push,
                                     .notifications = notifications,
                                     .appLinks = appLinks}};
    ScriptObserver observer;
    GameManager* root = nullptr;
    RecordingAlert* alert = nullptr;
};

}  // namespace ludo::testing
