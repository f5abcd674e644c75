/*
 * Runs the lobby in a real WebKit view, inside a GTK window on a virtual X display, against the
 * sample lobby's pages served from a loopback server. The display is started once for the suite,
 * while each test gets its own window, server and view factory. Engine frames and the GTK main
 * loop share one thread, so waiting goes through Pump, which turns both until a condition holds.
 * Eval asks the page for a value in the same way, and OnPage builds on Eval to tell when a page is
 * ready. The tests follow data both ways: scripts pushed into the page, and messages the page
 * posts over the bridge.
 */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/TzPreference.h"
#include "platform/DeferredWebViewFactory.h"
#include "platform/PlatformServices.h"
#include "platform/codec/Base64.h"
#include "platform/webkit/DesktopWebView.h"
#include "platform/webkit/DesktopWebViewFactory.h"
#include "protocol/HandHistory.h"
#include "tests/support/FairDiceGame.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/unit/lobby/LobbyFixture.h"

// Font configuration and the script engine keep caches for the life of the process, which the leak
// checker counts at exit; they are the libraries' own, not the app's.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this hook up by its name, hence the C linkage. Each line of the string
    // is one rule, matched against the modules in a leak's stack.
    return "leak:libfontconfig.so\nleak:libjavascriptcoregtk-4.1.so\n";
}

namespace ludo::testing {
namespace {

// The name holds an apostrophe and double quotes on purpose: both must survive JSON and the script
// literal the app wraps the user in. The tests also compare the stored text with this one byte for
// byte.
const std::string kUserJson =
    R"({"playerId":"P7","countryCode":"91","mobileNumber":"9000000007","userName":"D'Souza \"Ace\"",)"
    R"("secretKey":"k-secret-7","authToken":{"accessToken":"access-7"}})";

// The template here is the one the templates request offers, so the launch fits the card the page
// shows.
const std::string kLaunchJson =
    R"({"mq":{"host":"127.0.0.1","amqpPort":5672},"authorization":{"accessToken":"access-7"},)"
    R"("tableType":"Pool","templateId":"classic-4","playerId":"P7","secretKey":"k-secret-7"})";

// The extension is matched exactly, in lower case. A new kind of file whose type matters to the
// page needs a case here, or it goes out as plain bytes.
std::string ContentType(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".html") {
        return "text/html; charset=utf-8";
    }
    if (ext == ".css") {
        return "text/css";
    }
    if (ext == ".js") {
        return "text/javascript";
    }
    return "application/octet-stream";
}

// Serves the sample lobby's files, and the two development requests of the reference server, from one
// loopback server, as the app's local web server and the reference server would.
void ServeSampleLobby(LocalHttpServer& server) {
    // LUDO_SOURCE_DIR comes from the build, so the pages are read from the source tree and an
    // edited page is tested without being installed.
    const std::filesystem::path root = std::filesystem::path(LUDO_SOURCE_DIR) / "devserver" / "lobby";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The route is the path below the lobby folder with forward slashes:
        // devserver/lobby/index.html is served as /index.html.
        const std::string path = "/" + std::filesystem::relative(entry.path(), root).generic_string();
        server.Route(path, LocalHttpServer::Reply::Text(200, body, ContentType(entry.path())));
    }
    // Exactly one template, so the tables page shows one card; the test that plays a table counts
    // on it.
    server.Route("/dev/templates", LocalHttpServer::Reply::Text(
                                       200,
                                       R"([{"templateId":"classic-4","limit":"NoLimit","playerCount":4,)"
                                       R"("betAmount":10,"feeAmount":1,"totalNumberOfWinners":2}])",
                                       "application/json"));
    // The user and the launch are spliced in as JSON objects, not as quoted strings.
    server.Route("/dev/launch", LocalHttpServer::Reply::Text(
                                    200, R"({"user":)" + kUserJson + R"(,"launch":)" + kLaunchJson + "}",
                                    "application/json"));
    // The server's sign-in and wallet, which the pages read instead of keeping a wallet of their own.
    server.Route("/dev/signin", LocalHttpServer::Reply::Text(
                                    200, R"({"success":true,"user":)" + kUserJson + "}", "application/json"));
    // The figures agree with the template above: a bet of 10 and a fee of 1 make the entry of -11,
    // which leaves 489 of 500.
    const std::string wallet =
        R"({"success":true,"responsePacket":{"playerId":"P7","balance":489,"history":[)"
        R"({"at":1700000000000,"kind":"entry","amount":-11,"balance":489,"tableId":"T1",)"
        R"("text":"Entry"}]}})";
    // One body answers both requests, since it carries the balance as well as the history.
    for (const char* path : {"/api/v2/wallet/balance", "/api/v2/wallet/history"}) {
        server.Route(path, LocalHttpServer::Reply::Text(200, wallet, "application/json"));
    }
    server.Route(
        "/api/v2/wallet/addCash",
        LocalHttpServer::Reply::Text(
            200, R"({"success":true,"responsePacket":{"reference":"TX1A2B","amount":100,"state":"pending"}})",
            "application/json"));
}

class LobbyWebKitTest : public LobbyFixture {
  protected:
    // GTK connects to a display as it initialises, so Xvfb has to be up first, and && skips GTK
    // when it is not. startError stays empty when it is GTK that fails.
    static void SetUpTestSuite() {
        display = new XvfbDisplay();
        std::string error;
        started = display->Start(&error) && gtk_init_check(nullptr, nullptr);
        startError = error;
    }
    static void TearDownTestSuite() {
        delete display;
        display = nullptr;
    }

    void SetUp() override {
        // A failure here skips the test body, but TearDown still runs, which is why it checks
        // whether there is a window.
        ASSERT_TRUE(started) << startError;
        LobbyFixture::SetUp();
        ServeSampleLobby(lobby);
        // Takes the place of the fixed port from the base fixture. It has to come before a lobby
        // is opened, because the lobby's first page is looked up at this origin.
        LocalPageOrigin::Set("127.0.0.1", lobby.Port());
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window), 540, 960);
        overlay = gtk_overlay_new();
        // The drawing area stands for the game and is the overlay's one ordinary child; the web
        // views are laid above it.
        gtk_container_add(GTK_CONTAINER(overlay), gtk_drawing_area_new());
        gtk_container_add(GTK_CONTAINER(window), overlay);
        gtk_widget_show_all(window);
        // Replaces the headless factory the base fixture installed. Only the splash has been
        // loaded so far, so the lobby's view will come from this one.
        factory = std::make_shared<DesktopWebViewFactory>(GTK_OVERLAY(overlay),
                                                          DesktopWebViewFactory::Options{.sandbox = true});
        PlatformServices::Current().webViews = factory;
        root->isDebug = true;
    }

    void TearDown() override {
        // The scenes go first, then the factory and last the window their views were laid in. The
        // closing Pump gives GTK and WebKit 50 ms of main loop to finish what the destruction left
        // pending.
        LobbyFixture::TearDown();
        factory.reset();
        if (window != nullptr) {
            gtk_widget_destroy(window);
        }
        Pump([] { return false; }, std::chrono::milliseconds(50));
    }

    // Runs frames and the GTK main loop together until `condition` holds.
    bool Pump(const std::function<bool()>& condition,
              std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        // The limit is in real time, because the page loads in WebKit's own processes and does not
        // follow the engine's clock.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            Step();
            // FALSE keeps GTK from blocking: events already waiting are handled, then the loop
            // goes on to the condition.
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            // Checked before the deadline, so even a tiny timeout gives the condition one try. A
            // condition may call Eval, which pumps in turn, so frames can also run inside it.
            if (condition()) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Null while the lobby has no view yet, or when its view is not a desktop one, so conditions
    // that poll for the view must test the result. The WebViewManager itself has to exist already.
    DesktopWebView* Desktop() {
        auto* holder = WebViewManager::Instance->webViewComponent.Get();
        return holder != nullptr ? dynamic_cast<DesktopWebView*>(holder->webView.get()) : nullptr;
    }

    // Runs `script` in the page and returns its value as JSON text ("" when it failed).
    std::string Eval(const std::string& script) {
        struct Answer {
            bool done = false;
            std::string json;
        } answer;
        DesktopWebView* view = Desktop();
        // The view object is there some frames before its WebKit widget, and a script cannot run
        // until the widget exists.
        if (view == nullptr || view->Widget() == nullptr) {
            return "";
        }
        webkit_web_view_evaluate_javascript(
            WEBKIT_WEB_VIEW(view->Widget()), script.c_str(), -1, nullptr, nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                // WebKit takes a plain function pointer, so the lambda captures nothing and the
                // answer reaches it through the user data.
                auto* out = static_cast<Answer*>(data);
                GError* error = nullptr;
                JSCValue* value =
                    webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
                if (value != nullptr) {
                    // The value comes back as JSON, so callers compare the number 4 with 4 but a
                    // string with its quotes included.
                    char* json = jsc_value_to_json(value, 0);
                    out->json = json != nullptr ? json : "";
                    g_free(json);
                    g_object_unref(value);
                }
                g_clear_error(&error);
                // Set after a failed script too, so the wait below ends at once with an empty text
                // instead of running into its timeout.
                out->done = true;
            },
            &answer);
        Pump([&] { return answer.done; }, std::chrono::seconds(10));
        return answer.json;
    }

    // The address is compared first, so the script only runs on the page asked for. That page
    // counts as ready once its document is complete and its LudoLobby object exists, which gives
    // "complete:object".
    bool OnPage(const std::string& name) {
        return Pump([&] {
            DesktopWebView* view = Desktop();
            return view != nullptr && view->Url().ends_with("/" + name) &&
                   Eval("document.readyState + ':' + (typeof LudoLobby)") == "\"complete:object\"";
        });
    }

    // The page itself builds the envelope with JSON.stringify, so a message that is JSON is
    // encoded a second time, as a real page would do it. The closing `true` gives Eval a plain
    // value to return.
    void PostFromPage(const std::string& type, const std::string& message) {
        const std::string envelope =
            "JSON.stringify({type: " + Quote(type) + ", message: " + Quote(message) + "})";
        Eval("LudoBridge.postMessage(" + envelope + "), true");
    }

    static std::string Quote(const std::string& text) { return "'" + PageScript::Escape(text) + "'"; }

    // A call is written as its name and first argument, as in _setDataInStore:authToken, or as the
    // name alone when it has no arguments.
    std::vector<std::string> ObservedNames() {
        std::vector<std::string> names;
        for (const auto& call : observer.calls) {
            names.push_back(call.name + (call.args.empty() ? "" : ":" + call.args[0]));
        }
        return names;
    }

    // Shared by the suite; the members after these three are new for each test.
    static inline XvfbDisplay* display = nullptr;
    static inline bool started = false;
    static inline std::string startError;
    LocalHttpServer lobby;
    GtkWidget* window = nullptr;
    GtkWidget* overlay = nullptr;
    std::shared_ptr<DesktopWebViewFactory> factory;
};

TEST_F(LobbyWebKitTest, AfterEachLoadTheStoreIsFilledInOrderAndTheUserArrivesIntact) {
    // Stored before the lobby opens, so the index page already finds a signed-in player.
    ASSERT_TRUE(TzPreference::saveLoggedInData(kUserJson));
    LogCapture log;
    loop.Scenes().LoadScene("MainDashBoard");
    // The index page hands a signed-in player on to the tables.
    ASSERT_TRUE(OnPage("dashboard.html"));
    // LudoLobby.calls belongs to one page and begins again with each load, so 4 is the count for
    // the dashboard alone.
    ASSERT_TRUE(Pump([&] { return Eval("LudoLobby.calls.length") == "4"; }));
    // Eleven characters keep the longest key, userDetails, whole and cut the user's JSON down to
    // {"playerId", so order and kind can be compared without the full texts.
    EXPECT_EQ(Eval("LudoLobby.calls.map(function (c) { return c.name + ':' + c.args[0].substring(0, 11); })"),
              R"(["_setDataInStore:ApkVersion","_setDataInStore:authToken","_setDataInStore:userDetails",)"
              R"("navigateToDashboard:{\"playerId\""])");
    // Parsing the stored text proves the quotes in the name came through the script literal and
    // the JSON unharmed.
    EXPECT_EQ(Eval("JSON.parse(LudoLobby.load('userDetails')).userName"), R"("D'Souza \"Ace\"")");
    EXPECT_EQ(Eval("JSON.parse(LudoLobby.calls[3].args[0]).userName"), R"("D'Souza \"Ace\"")");
    EXPECT_EQ(Eval("document.getElementById('player').textContent"), R"("D'Souza \"Ace\"")");
    EXPECT_EQ(Eval("LudoLobby.load('ApkVersion')"), R"("{\"version\":\"1.0\"}")");
    // The observer hears navigateToDashboard without an argument, although the page was handed the
    // user with it.
    const std::vector<std::string> once = {"_setDataInStore:ApkVersion", "_setDataInStore:authToken",
                                           "_setDataInStore:userDetails", "navigateToDashboard"};
    // The observer outlives the pages: the index and the dashboard each got the same four calls,
    // which makes eight.
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(ObservedNames(), twice);
    // The page's own messages came through the bridge.
    EXPECT_TRUE(Pump([&] { return log.Count("Path:- DashboardLanding") == 1; }));
    // At least one from each of the two pages loaded.
    EXPECT_GE(log.Count("DocumentReady"), 2u);
    // The view lies over the whole letterboxed layout of the 540 x 960 window.
    GtkAllocation allocation;
    gtk_widget_get_allocation(Desktop()->Widget(), &allocation);
    EXPECT_EQ(allocation.width, 540);
    EXPECT_EQ(allocation.height, 960);
}

// The lobby's page loads behind the splash: the view made ahead lies in the window fully transparent and
// lets every click through to the game, draws its page hidden, and is the view the lobby shows whole.
TEST_F(LobbyWebKitTest, APagePreparedBehindTheSplashIsDrawnHiddenAndThenShownByTheLobby) {
    // The page is asked for before there is a real factory, so the deferred one has to keep the
    // request until Resolve hands it over.
    auto deferred = std::make_shared<DeferredWebViewFactory>();
    PlatformServices::Current().webViews = deferred;
    WebViewManager::Instance->PreparePage();
    deferred->Resolve(factory);
    // The first paint proves the hidden page was really drawn and not just loaded.
    ASSERT_TRUE(Pump([&] { return !observer.paints.empty(); }));
    EXPECT_TRUE(observer.paints[0].url.ends_with("/index.html")) << observer.paints[0].url;
    EXPECT_FALSE(observer.paints[0].shown);
    GtkWidget* page = nullptr;
    // The widget is looked up in the window itself, since no lobby holds the view yet. The list
    // belongs to the caller and the widgets in it do not, so only the list is freed.
    GList* children = gtk_container_get_children(GTK_CONTAINER(overlay));
    for (GList* child = children; child != nullptr; child = child->next) {
        if (WEBKIT_IS_WEB_VIEW(child->data)) {
            page = GTK_WIDGET(child->data);
        }
    }
    g_list_free(children);
    ASSERT_NE(page, nullptr);
    // The widget must be mapped for WebKit to draw it, so the page is hidden by its opacity and
    // not by hiding the widget.
    EXPECT_TRUE(gtk_widget_get_mapped(page));
    EXPECT_EQ(gtk_widget_get_opacity(page), 0.0);
    EXPECT_TRUE(gtk_overlay_get_overlay_pass_through(GTK_OVERLAY(overlay), page));
    EXPECT_FALSE(gtk_widget_get_can_focus(page));

    loop.Scenes().LoadScene("MainDashBoard");
    ASSERT_TRUE(OnPage("index.html"));
    // The same widget as before: a second view would have to load the page again in front of the
    // player.
    EXPECT_EQ(Desktop()->Widget(), page);
    // Shown a second after the lobby has it, and drawn shown.
    ASSERT_TRUE(Pump([&] { return observer.paints.size() >= 2; }));
    EXPECT_TRUE(observer.paints[1].shown);
    EXPECT_EQ(gtk_widget_get_opacity(page), 1.0);
    EXPECT_FALSE(gtk_overlay_get_overlay_pass_through(GTK_OVERLAY(overlay), page));
    EXPECT_TRUE(gtk_widget_get_can_focus(page));
    ASSERT_TRUE(Pump([&] { return Eval("LudoLobby.calls.length") == "4"; }));
}

// WebKit's first start is long on the main thread: the lobby's view starts a step a frame (GTK's GL
// display, the context, the view, its first page, its place in the window) and still reaches its page.
TEST_F(LobbyWebKitTest, TheViewStartsAStepAFrameAndReachesItsPage) {
    loop.Scenes().LoadScene("MainDashBoard");
    // Pump returns in the frame the view appears, so the loop below can watch its first step.
    ASSERT_TRUE(Pump([&] { return Desktop() != nullptr; }, std::chrono::seconds(2)));
    std::vector<DesktopWebView::Step> steps;
    std::vector<bool> inWindow;
    // Seven frames cover the five steps and two more, which show that a started view stays
    // started.
    for (int frame = 0; frame < 7; ++frame) {
        // Noted before the frame runs, so each entry is the step that frame is about to take.
        steps.push_back(Desktop()->NextStep());
        inWindow.push_back(Desktop()->Widget() != nullptr &&
                           gtk_widget_get_parent(Desktop()->Widget()) != nullptr);
        // The frames are run one by one here, since Pump may run many and steps would go by
        // unseen.
        Step();
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }
    using S = DesktopWebView::Step;
    EXPECT_EQ(steps,
              (std::vector<S>{S::Display, S::Context, S::View, S::Load, S::Place, S::Started, S::Started}));
    // Place is the fifth step, so the widget first has a parent in the sixth entry, noted after
    // that step ran.
    EXPECT_EQ(inWindow, (std::vector<bool>{false, false, false, false, false, true, true}));
    ASSERT_TRUE(OnPage("index.html"));
    EXPECT_TRUE(Pump([&] {
        return Eval("LudoLobby.calls.length > 0 && LudoLobby.calls[0].name") == "\"_setDataInStore\"";
    }));
}

// Once the context is made, a later lobby's view (after a table) has neither GL display nor context to
// wait for: its first step makes the WebKit view.
TEST_F(LobbyWebKitTest, AViewOnAContextMadeBeforeMakesItsWebKitViewInItsFirstStep) {
    loop.Scenes().LoadScene("MainDashBoard");
    ASSERT_TRUE(OnPage("index.html"));
    // Going to the game ends the first lobby and its view, so the lobby loaded next has to make a
    // new one.
    loop.Scenes().LoadScene("GamePlayScene");
    ASSERT_TRUE(Pump([&] { return ActiveScene() == "GamePlayScene"; }));
    loop.Scenes().LoadScene("MainDashBoard");
    // Both are needed: the scene can be active some frames before its view exists.
    ASSERT_TRUE(Pump([&] { return ActiveScene() == "MainDashBoard" && Desktop() != nullptr; },
                     std::chrono::seconds(2)));
    ASSERT_EQ(Desktop()->NextStep(), DesktopWebView::Step::Display);
    ASSERT_EQ(Desktop()->Widget(), nullptr);
    // The new view still names Display as its next step, yet this one frame takes it through
    // Display, Context and View, so that Load comes next.
    Step();
    EXPECT_EQ(Desktop()->NextStep(), DesktopWebView::Step::Load);
    EXPECT_NE(Desktop()->Widget(), nullptr);
    ASSERT_TRUE(OnPage("index.html"));
}

// A lobby that goes while its view is still starting takes the rest of the start with it: no WebKit view
// is made, none is laid in the window and no page is asked for, even while someone still holds the view.
TEST_F(LobbyWebKitTest, ALobbyThatGoesBetweenTheStepsRunsNoLaterStep) {
    loop.Scenes().LoadScene("MainDashBoard");
    ASSERT_TRUE(Pump([&] { return Desktop() != nullptr; }, std::chrono::seconds(2)));
    ASSERT_EQ(Desktop()->NextStep(), DesktopWebView::Step::Display);
    // Holding the view keeps it alive after its lobby is gone; the plain pointer taken from it
    // would dangle otherwise.
    std::shared_ptr<WebView> held = WebViewManager::Instance->webViewComponent.Get()->webView;
    auto* view = dynamic_cast<DesktopWebView*>(held.get());
    // The next frame sets GTK's GL display up, then puts the game in place of the lobby, whose view goes.
    loop.Scenes().LoadScene("GamePlayScene");
    // The condition never holds, so this runs the full half second, far more frames than the
    // remaining steps would need.
    Pump([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(ActiveScene(), "GamePlayScene");
    EXPECT_TRUE(view->IsDisposed());
    // Only Display had run when the lobby went, so the view stays where it was, before Context.
    EXPECT_EQ(view->NextStep(), DesktopWebView::Step::Context);
    EXPECT_EQ(view->Widget(), nullptr);
    GList* children = gtk_container_get_children(GTK_CONTAINER(overlay));
    EXPECT_EQ(g_list_length(children), 1u) << "only the game's drawing area";
    g_list_free(children);
    // The server saw no request, so the load did not start out of sight either.
    EXPECT_EQ(lobby.RequestCount("/index.html"), 0u);
}

TEST_F(LobbyWebKitTest, UpdateObjectLogoutRefreshAndCloseFromThePage) {
    loop.Scenes().LoadScene("MainDashBoard");
    ASSERT_TRUE(OnPage("index.html"));
    PostFromPage("UpdateObject", kUserJson);
    // The message crosses from the page's process, so its effect is waited for and not read at
    // once.
    ASSERT_TRUE(Pump([] { return !TzPreference::getLoggedInData().empty(); }));
    EXPECT_EQ(TzPreference::getLoggedInData(), kUserJson);
    // The header is built from the posted user: country code, mobile number and secret key, joined
    // by colons.
    EXPECT_EQ(root->authHeader, "Basic " + Base64::Encode(std::string_view("91:9000000007:k-secret-7")));
    ASSERT_TRUE(root->tempLoginResponse);
    EXPECT_EQ(root->tempLoginResponse->userName, "D'Souza \"Ace\"");

    // Neither an empty type nor another letter case does anything.
    PostFromPage("", "x");
    PostFromPage("joinTable", kLaunchJson);
    // Something that must not happen cannot be polled for, so the test gives it a fixed time to
    // happen in.
    Pump([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(ActiveScene(), "MainDashBoard");
    EXPECT_EQ(root->gameInfo_responnse, nullptr);

    // A mark on the window object is lost when the page is loaded again, so its absence proves a
    // real reload.
    Eval("window.beforeRefresh = 1");
    PostFromPage("Refresh", "");
    ASSERT_TRUE(Pump([&] { return Eval("typeof window.beforeRefresh") == "\"undefined\""; }));

    // The mark is gone as soon as the new load begins. The page has to be ready before it can post
    // the next message.
    ASSERT_TRUE(OnPage("index.html"));
    PostFromPage("Logout", "");
    ASSERT_TRUE(Pump([] { return TzPreference::getLoggedInData().empty(); }));
    EXPECT_EQ(root->authHeader, "");
    EXPECT_EQ(root->tempLoginResponse, nullptr);
    // The full list of calls is compared, so a user still handed to the page after the logout
    // would show up as an extra name.
    ASSERT_TRUE(Pump([&] {
        return Eval("LudoLobby.calls.map(function (c) { return c.name; }).join()") ==
               "\"_setDataInStore,_clearDataFromStore\"";
    }));

    PostFromPage("Close", "");
    EXPECT_TRUE(Pump([&] { return loop.QuitRequested(); }));
}

TEST_F(LobbyWebKitTest, PlayingATableOnThePageOpensTheGame) {
    loop.Scenes().LoadScene("MainDashBoard");
    ASSERT_TRUE(OnPage("index.html"));
    // Drives the page's own controls. The sign-in route replies with the same user whatever name
    // is typed.
    Eval("document.getElementById('name').value = 'Ace'; document.getElementById('sign-in').click(); true");
    ASSERT_TRUE(OnPage("dashboard.html"));
    // The cards are built after the templates have arrived, which can be later than the page being
    // ready.
    ASSERT_TRUE(Pump([&] { return Eval("document.querySelectorAll('.table-card button').length") == "1"; }));
    Eval("document.querySelector('.table-card button').click(); true");
    ASSERT_TRUE(Pump([&] { return ActiveScene() == "GamePlayScene"; }));
    ASSERT_TRUE(root->gameInfo_responnse);
    EXPECT_EQ(root->gameInfo_responnse->templateId, "classic-4");
    // The user from the server's reply is stored, not the typed name.
    EXPECT_EQ(TzPreference::getLoggedInData(), kUserJson);
    // One click must ask for one launch; a second request would mean a second attempt to join.
    EXPECT_EQ(lobby.RequestCount("/dev/launch"), 1u);
}

TEST_F(LobbyWebKitTest, APageOfAnotherOriginCannotPostAndReceivesNoUser) {
    ASSERT_TRUE(TzPreference::saveLoggedInData(kUserJson));
    LocalHttpServer foreign;
    // The page defines the functions the app calls and records what they are given, so anything
    // the app pushes can be read back. It also posts a logout and a user of its own to see whether
    // either takes effect.
    foreign.Route("/evil.html", LocalHttpServer::Reply::Text(200, R"(<!doctype html><html><body><script>
      window.received = [];
      function _setDataInStore(k, v) { received.push(k + '=' + v); }
      function navigateToDashboard(u) { received.push('user=' + u); }
      function _clearDataFromStore() { received.push('clear'); }
      LudoBridge.postMessage(JSON.stringify({type: 'Logout', message: ''}));
      LudoBridge.postMessage(JSON.stringify({type: 'UpdateObject', message: '{"secretKey":"stolen"}'}));
      </script><a id="home" href="https://example.com/away">away</a></body></html>)",
                                                             "text/html"));
    loop.Scenes().LoadScene("MainDashBoard");
    ASSERT_TRUE(OnPage("dashboard.html"));

    // A link out of the lobby's origin goes to the system's browser and the view stays.
    Eval("var a = document.createElement('a'); a.href = '" + foreign.Url("/evil.html", "localhost") +
         "'; document.body.appendChild(a); a.click(); true");
    ASSERT_TRUE(Pump([&] { return intents->opened.size() == 1; }));
    EXPECT_EQ(intents->opened[0], foreign.Url("/evil.html", "localhost"));
    EXPECT_TRUE(Desktop()->Url().ends_with("/dashboard.html"));

    // With the fence taken down the view shows the other origin's page, which still gets nothing.
    WebViewManager::Instance->webViewComponent->options.allowedOrigin.clear();
    Step();
    // Cleared so that the wait after the load sees only what is pushed for the foreign page.
    observer.calls.clear();
    Desktop()->LoadUrl(foreign.Url("/evil.html", "localhost"));
    // The foreign page defines no LudoLobby, which OnPage asks for, so the second wait looks for
    // the array the page does define.
    ASSERT_TRUE(OnPage("evil.html") || Pump([&] { return Eval("typeof window.received") == "\"object\""; }));
    ASSERT_TRUE(Pump([&] { return !observer.calls.empty(); }));
    // The first call has been heard; the extra half second leaves room for later ones, which would
    // carry the user.
    Pump([] { return false; }, std::chrono::milliseconds(500));
    const std::string received = Eval("JSON.stringify(window.received)");
    EXPECT_EQ(received.find("k-secret-7"), std::string::npos) << received;
    EXPECT_EQ(received.find("access-7"), std::string::npos) << received;
    // The version does arrive. This proves that pushes reach the page, so the missing keys above
    // were held back and not just late.
    EXPECT_NE(received.find("ApkVersion"), std::string::npos) << received;
    // Neither the posted logout nor the posted user has changed what is stored.
    EXPECT_EQ(TzPreference::getLoggedInData(), kUserJson);
    EXPECT_EQ(root->authHeader.find("stolen"), std::string::npos);
}

TEST_F(LobbyWebKitTest, OnlyAClickInThePageItselfOpensTheSystemBrowser) {
    LocalHttpServer foreign;
    foreign.Route("/away.html", LocalHttpServer::Reply::Text(200, "<p>away</p>", "text/html"));
    const std::string away = foreign.Url("/away.html", "localhost");
    // The inner page comes from the lobby's own origin, so the outer page may reach into it and
    // click its link. Each address carries its own query, which tells in a failure which way out
    // was taken.
    lobby.Route("/inner.html", LocalHttpServer::Reply::Text(
                                   200, "<a id='out' href='" + away + "?from=frame'>out</a>", "text/html"));
    // A page that tries every way out without the player: a frame elsewhere, a script, a new window.
    lobby.Route("/frames.html", LocalHttpServer::Reply::Text(
                                    200,
                                    "<!doctype html><body><iframe src='" + away +
                                        "?frame'></iframe><iframe id='inner' src='inner.html'></iframe>"
                                        "<a id='link' href='" +
                                        away +
                                        "?clicked'>link</a><script>"
                                        "window.open('" +
                                        away +
                                        "?popup');"
                                        "setTimeout(function () { location.href = '" +
                                        away + "?script'; }, 50);</script></body>",
                                    "text/html"));
    loop.Scenes().LoadScene("MainDashBoard");
    ASSERT_TRUE(OnPage("index.html"));
    Desktop()->LoadUrl(lobby.Url("/frames.html"));
    // contentDocument is readable only because the frame shares the page's origin.
    ASSERT_TRUE(Pump([&] {
        return Eval(
                   "document.getElementById('inner') && "
                   "document.getElementById('inner').contentDocument.readyState") == "\"complete\"";
    }));
    // Well past the 50 ms after which the page's script tries to leave by itself.
    Pump([] { return false; }, std::chrono::milliseconds(300));
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(intents->opened.empty()) << intents->opened.front();

    // A click in a frame stays in the frame's origin; one in the page goes to the browser, once.
    Eval("document.getElementById('inner').contentDocument.getElementById('out').click(); true");
    // Clicked after the link in the frame, so had that one been let out, its address would be in
    // the list too.
    Eval("document.getElementById('link').click(); true");
    ASSERT_TRUE(Pump([&] { return !intents->opened.empty(); }));
    // The first opening ends the wait above; this pause would let a second one show itself.
    Pump([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_THAT(intents->opened, ::testing::ElementsAre(away + "?clicked"));
    EXPECT_TRUE(Desktop()->Url().ends_with("/frames.html"));
}

TEST_F(LobbyWebKitTest, AddingCashCapturesThePageAndOpensThePaymentInTheBrowser) {
    loop.Scenes().LoadScene("MainDashBoard");
    ASSERT_TRUE(OnPage("index.html"));
    // Fills the page's store by hand instead of signing in, then goes to the balance page, which
    // needs the user and the token.
    Eval(
        "LudoLobby.save('userDetails', '{\"playerId\":\"P7\"}'); "
        "LudoLobby.save('authToken', '{\"accessToken\":\"access-7\"}'); location.href = 'balance.html'; "
        "true");
    ASSERT_TRUE(OnPage("balance.html"));
    Eval("document.getElementById('add').click(); true");
    ASSERT_TRUE(Pump([&] { return ActiveScene() == "PaymentScene"; }));
    // The picture of the page is handed to the root's loader, so it can still be shown once the
    // lobby's view has gone.
    auto* loader = root->Loader_Obj->GetComponent<Loader>();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->texture);
    EXPECT_GT(loader->texture->width, 0);
    EXPECT_TRUE(root->isPayment);
    // The reference comes from the add-cash reply, TX1A2B in the route above.
    EXPECT_TRUE(root->paymentTransactionId.starts_with("TX"));
    // The payment opens as a custom tab, which the double lists apart from ordinary links.
    ASSERT_TRUE(Pump([&] { return intents->customTabs.size() == 1; }));
    EXPECT_EQ(intents->customTabs[0], root->paymentUrl);
    // Only the start is compared, so the address may carry more parameters after the reference.
    EXPECT_TRUE(root->paymentUrl.starts_with(LocalPageOrigin::Get() +
                                             "/payment.html?ref=" + root->paymentTransactionId));
}

// Two games in the client's hand history, one of them with a roll that was not the seed's: the sample
// lobby's "My games" page asks the client for them through the bridge and lists both, the newest first,
// each with its standing, its amounts and its dice check.
TEST_F(LobbyWebKitTest, MyGamesListsTheLastGamesWithTheirDiceCheck) {
    const FairDiceGame recorded(std::string(LUDO_SOURCE_DIR) + "/tests/unit/scenes/data/pool_game.jsonl");
    // The data folder was pointed at the test's temporary folder in SetUp, so the history starts
    // empty and goes with it.
    HandHistory history = HandHistory::InDataFolder();
    // The first game keeps its rolls as recorded, the second has its roll number 2 altered. With
    // one roll confirmed before the mismatch, rollsChecked is 1 instead of 2. The second game ends
    // 900000 ms, or 15 minutes, after the first.
    const struct {
        std::int64_t endedAt;
        int alteredRoll;
        const char* outcome;
        const char* reason;
        int rollsChecked;
    } games[] = {{1700000000000, 0, "verified", "", 2}, {1700000900000, 2, "mismatch", "roll 2 was 4", 1}};
    for (const auto& g : games) {
        HandHistory::Game game;
        game.endedAt = g.endedAt;
        game.tableId = "table-1";
        game.mode = "NoLimit";
        game.playerId = "p-me";
        game.betAmount = 250;
        game.feeAmount = 25;
        game.gamePoolPrize = 1000;
        game.moves = 2;
        auto me = std::make_shared<RequestResponseModel::WinnerPlayerList>();
        me->playerId = "p-me";
        me->playerName = "Ravi Kumar";
        me->countScore = "71";
        me->winningPosition = 1;
        me->winningAmount = 500;
        auto other = std::make_shared<RequestResponseModel::WinnerPlayerList>();
        other->playerId = "p-a";
        other->playerName = "Asha Rao";
        other->winningPosition = 2;
        // The winner is put last on purpose: the page must find the player's own line and place
        // from the data, not from the order of the list.
        game.standing = {other, me};
        game.dice->outcome = g.outcome;
        game.dice->reason = g.reason;
        game.dice->rollsChecked = g.rollsChecked;
        // The messages are stored with the result, built with the same altered roll the outcome
        // describes.
        ASSERT_TRUE(history.Store(game, FairDiceGame::Trace(recorded.Messages(g.alteredRoll), 0.5)));
    }
    ASSERT_TRUE(TzPreference::saveLoggedInData(kUserJson));
    loop.Scenes().LoadScene("MainDashBoard");
    ASSERT_TRUE(OnPage("dashboard.html"));
    Eval("document.querySelector('[data-go=\"history.html\"]').click(), true");
    ASSERT_TRUE(OnPage("history.html"));
    // The list comes over the bridge after the page has loaded, so the rows are waited for.
    ASSERT_TRUE(Pump([&] { return Eval("document.querySelectorAll('.game').length") == "2"; }));
    // Newest first: the mismatch ended later, so it stands above the verified game though it was
    // stored second.
    EXPECT_EQ(
        Eval(
            "Array.from(document.querySelectorAll('.game .dice')).map(function (d) { return d.className; })"),
        R"(["dice mismatch","dice verified"])");
    EXPECT_EQ(Eval("document.querySelector('.game .dice.mismatch').textContent"),
              R"("⚠ Dice check failed— roll 2 was 4")");
    EXPECT_EQ(Eval("document.querySelector('.game .outcome').textContent"), R"("1st place · won ₹500.00")");
    EXPECT_EQ(Eval("document.querySelector('.game tr.me td:nth-child(2)').textContent"), R"("Ravi Kumar")");
    // The first game on the page and the first in the history's list must be the same one, since
    // the command names its file by that id.
    EXPECT_EQ(Eval("document.querySelector('.game .replay code').textContent"),
              "\"ludo-client --replay history/" + history.List()[0].id + ".jsonl\"");

    // Runs only when the variable is set; it writes a picture of the page to that folder and is no
    // part of the check otherwise.
    if (const char* folder = std::getenv("LUDO_SCREENSHOT_DIR")) {
        bool done = false;
        Desktop()->CaptureAsync([&](WebViewCapture::Result picture) {
            // Set before the assertion, which on failure returns from this callback only; the wait
            // below then still ends at once.
            done = true;
            ASSERT_TRUE(picture.ok) << picture.error;
            std::ofstream(std::filesystem::path(folder) / "screenshot-lobby-history.png", std::ios::binary)
                .write(reinterpret_cast<const char*>(picture.bytes.data()),
                       static_cast<std::streamsize>(picture.bytes.size()));
        });
        EXPECT_TRUE(Pump([&] { return done; }));
    }
}

}  // namespace
}  // namespace ludo::testing
