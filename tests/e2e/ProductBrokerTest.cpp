#include <gdk/gdk.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/TzPreference.h"
#include "platform/DataFolder.h"
#include "platform/PlatformServices.h"
#include "platform/Uuid.h"
#include "platform/codec/JsonMapper.h"
#include "platform/desktop/DesktopKeyStore.h"
#include "tests/support/BrokerNode.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/ScopedPlatformServices.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XvfbDisplay.h"
#include "wire/RequestResponseModel.h"

namespace ludo::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

std::string Tail(const std::string& text) {
    constexpr std::size_t kShown = 4000;
    return text.size() > kShown ? text.substr(text.size() - kShown) : text;
}

// One line of the client's trace, as far as the test reads it.
struct TraceLine {
    double t = 0;
    std::string kind;
    std::string event;
    std::string name;
    std::string url;
    std::string text;

    static std::optional<TraceLine> Of(const std::string& line) {
        TraceLine parsed;
        parsed.text = line;
        auto member = [&](const std::string& key) -> std::string {
            const std::string opening = "\"" + key + "\":\"";
            const auto at = line.find(opening);
            if (at == std::string::npos) {
                return "";
            }
            const auto start = at + opening.size();
            return line.substr(start, line.find('"', start) - start);
        };
        const auto time = line.find("\"t\":");
        if (time == std::string::npos) {
            return std::nullopt;
        }
        parsed.t = std::stod(line.substr(time + 4));
        parsed.kind = member("kind");
        parsed.event = member("event");
        parsed.name = member("name");
        parsed.url = member("url");
        return parsed;
    }
};

// Reads the trace as the client writes it and waits for lines, each search going on after the line the
// last one found.
class TraceReader {
  public:
    explicit TraceReader(fs::path file) : file_(std::move(file)) {}

    std::optional<TraceLine> WaitFor(const std::function<bool(const TraceLine&)>& wanted,
                                     std::chrono::seconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            std::ifstream in(file_);
            std::string line;
            std::size_t index = 0;
            while (std::getline(in, line)) {
                if (index++ < next_) {
                    continue;
                }
                auto parsed = TraceLine::Of(line);
                if (parsed && wanted(*parsed)) {
                    next_ = index;
                    return parsed;
                }
            }
            if (std::chrono::steady_clock::now() >= until) {
                return std::nullopt;
            }
            // The client appends as it goes; look again shortly.
            std::this_thread::sleep_for(50ms);
        }
    }

    std::optional<TraceLine> Scene(const std::string& event, const std::string& name,
                                   std::chrono::seconds timeout) {
        return WaitFor(
            [&](const TraceLine& l) { return l.kind == "scene" && l.event == event && l.name == name; },
            timeout);
    }

    std::optional<TraceLine> Script(const std::string& name, std::chrono::seconds timeout) {
        return WaitFor([&](const TraceLine& l) { return l.kind == "script" && l.name == name; }, timeout);
    }

  private:
    fs::path file_;
    std::size_t next_ = 0;
};

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// What the X server shows, the web view included (the renderer's own pictures leave it out).
bool ScreenshotOfDisplay(const fs::path& file) {
    static const bool ready = gdk_init_check(nullptr, nullptr);
    if (!ready) {
        return false;
    }
    GdkWindow* root = gdk_get_default_root_window();
    // The window opens at the top left of a server without a window manager.
    GdkPixbuf* picture = gdk_pixbuf_get_from_window(root, 0, 0, std::min(gdk_window_get_width(root), kWidth),
                                                    std::min(gdk_window_get_height(root), kHeight));
    const bool saved = picture != nullptr && gdk_pixbuf_save(picture, file.c_str(), "png", nullptr, nullptr);
    if (picture != nullptr) {
        g_object_unref(picture);
    }
    return saved;
}

void ScreenshotIfAsked(const std::string& name) {
    if (const char* folder = std::getenv("LUDO_PRODUCT_SCREENSHOTS")) {
        EXPECT_TRUE(ScreenshotOfDisplay(fs::path(folder) / name)) << name;
    }
}

// The sample lobby's controls in the 540 x 960 window, which opens at the top left of a server without a
// window manager.
struct Point {
    int x;
    int y;
};
constexpr Point kNameField{270, 431};
constexpr Point kSignIn{270, 812};
// The Play button of the last table card, the reference server's short strategy table.
constexpr Point kStrategyPlay{472, 806};

// The whole product in a window: the reference server and the client as their own programs, the client
// without a launch record. It starts at its splash, checks the versions, fetches the web lobby once,
// shows it in a real web view where the player signs in and picks a table with the mouse and the keys;
// the table opens, is played against a bot to its result, and the player comes back to the lobby, which
// asks for the wallet 2 s later. A second start of the client on the same data folder hands its payment
// link to the running one and ends.
TEST(Product, FromTheSplashThroughTheLobbyToAGameAndBack) {
    std::string error;
    auto node = BrokerNode::FromEnvironment(&error);
    ASSERT_TRUE(node) << error;
    const XvfbDisplay* display = XvfbDisplay::Shared(&error);
    ASSERT_NE(display, nullptr) << error;
    XTestInput input;
    ASSERT_TRUE(input.Open(display->Name(), &error)) << error;
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.Start(&error)) << error;
    TempFolder temp;

    // A broker user of its own, so that the test can look for its password in what the client writes.
    const std::string user = "e2e-" + std::to_string(getpid());
    const std::string password = "pw-" + Uuid::NewV4();
    ASSERT_EQ(node->Ctl({"add_user", user, password}).status, 0);
    ASSERT_EQ(node->Ctl({"set_permissions", "-p", "/", user, ".*", ".*", ".*"}).status, 0);

    const std::string exchange = BrokerNode::TestExchange("ludo.product.");
    ChildProcess::Options serverOptions;
    serverOptions.program = std::string(LUDO_BINARY_DIR) + "/devserver/ludo-devserver";
    serverOptions.args = {
        "--amqp",
        "amqp://" + user + ":" + password + "@127.0.0.1:" + std::to_string(node->AmqpPort()) + "/",
        "--exchange",
        exchange,
        "--broker-auth",
        node->AuthAddress(),
        "--speed",
        "10",
        "--bot-wait",
        "1",
        "--quiet"};
    serverOptions.input = "/dev/null";
    serverOptions.errors = temp.Path() / "server.log";
    ChildProcess server(serverOptions);
    auto ready = server.ReadLine(30s);
    ASSERT_TRUE(ready) << FileText::Read(temp.Path() / "server.log");
    const auto httpAt = ready->find("\"http\": \"");
    ASSERT_NE(httpAt, std::string::npos) << *ready;
    const std::string http = ready->substr(httpAt + 9, ready->find('"', httpAt + 9) - httpAt - 9);

    const fs::path traceFile = temp.Path() / "trace.jsonl";
    // What an earlier version left of the pages' storage, the user's keys among it, goes at the start.
    const fs::path legacyStore = temp.Path() / "data" / "webview" / "data" / "localstorage";
    fs::create_directories(legacyStore);
    std::ofstream(legacyStore / "http_127.0.0.1_0.localstorage") << "secretKey";
    ChildProcess::Options clientOptions;
    clientOptions.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client";
    clientOptions.args = {"--environment", "DevLocal",
                          "--rest-host",   http,
                          "--data-dir",    (temp.Path() / "data").string(),
                          "--trace",       traceFile.string(),
                          "--control",     "--autoplay",
                          "--size",        "540x960"};
    clientOptions.errors = temp.Path() / "client.log";
    // Xvfb has no GL: WebKit draws without compositing, so that the X server holds the page's pixels.
    clientOptions.environment = {"WEBKIT_DISABLE_COMPOSITING_MODE=1", "NO_AT_BRIDGE=1",
                                 "DBUS_SESSION_BUS_ADDRESS=" + bus.Address()};
    ChildProcess client(clientOptions);
    ASSERT_TRUE(client.Started());
    TraceReader trace(traceFile);

    ASSERT_TRUE(trace.Scene("loaded", "Splash", 30s)) << FileText::Read(temp.Path() / "client.log");
    ScreenshotIfAsked("splash.png");
    ASSERT_TRUE(trace.WaitFor(
        [](const TraceLine& l) { return l.kind == "http" && l.url.ends_with("/api/v1/versions"); }, 30s));
    ASSERT_TRUE(trace.WaitFor(
        [](const TraceLine& l) { return l.kind == "http" && l.url.ends_with("/content/ludo.zip"); }, 30s));
    ASSERT_TRUE(trace.Scene("loaded", "MainDashBoard", 30s)) << FileText::Read(temp.Path() / "client.log");
    // The page's data after its load: the version, the (empty) user, then the dashboard.
    auto version = trace.Script("_setDataInStore", 30s);
    ASSERT_TRUE(version) << FileText::Read(temp.Path() / "client.log");
    EXPECT_THAT(version->text, HasSubstr("ApkVersion"));
    ASSERT_TRUE(trace.Script("navigateToDashboard", 10s));
    ASSERT_TRUE(trace.Scene("unloaded", "Splash", 30s));
    // The page keeps nothing on disk.
    EXPECT_FALSE(fs::exists(temp.Path() / "data" / "webview"));

    // The player signs in on the page and picks a short table.
    ScreenshotIfAsked("lobby.png");
    // The page moves its focus to the field a moment after the click; keys typed before that are lost,
    // and the page then asks for a name again: the player tries once more.
    std::optional<TraceLine> dashboard;
    for (int attempt = 0; attempt < 5 && !dashboard; ++attempt) {
        ASSERT_TRUE(input.Click(kNameField.x, kNameField.y));
        ASSERT_TRUE(input.Type("Tester"));
        ASSERT_TRUE(input.Click(kSignIn.x, kSignIn.y));
        // The dashboard's load ends with the page's data again.
        dashboard = trace.Script("navigateToDashboard", 5s);
    }
    ASSERT_TRUE(dashboard) << FileText::Read(temp.Path() / "client.log");
    ScreenshotIfAsked("dashboard.png");
    std::optional<TraceLine> game;
    for (int attempt = 0; attempt < 20 && !game; ++attempt) {
        // Until the page has its tables, a click finds nothing.
        ASSERT_TRUE(input.Click(kStrategyPlay.x, kStrategyPlay.y));
        game = trace.Scene("loaded", "GamePlayScene", 3s);
    }
    ASSERT_TRUE(game) << FileText::Read(temp.Path() / "client.log");
    ASSERT_TRUE(trace.WaitFor(
        [](const TraceLine& l) {
            return l.kind == "message" && l.text.find("\"action\":\"Result\"") != std::string::npos;
        },
        240s))
        << FileText::Read(temp.Path() / "client.log");
    // The player leaves through the result screen's back button, once the screen is up.
    std::optional<TraceLine> back;
    for (int attempt = 0; attempt < 30 && !back; ++attempt) {
        ASSERT_TRUE(client.Write("tap result_Obj/backBtn\n"));
        back = trace.Scene("loaded", "MainDashBoard", 2s);
    }
    ASSERT_TRUE(back) << Tail(FileText::Read(traceFile)) << Tail(FileText::Read(temp.Path() / "client.log"));
    auto wallet = trace.Script("_getWalletDetails", 30s);
    ASSERT_TRUE(wallet);
    // The lobby's two seconds count from the frame in which the scene loaded, which began a little
    // before the trace wrote "loaded"; a busy frame takes some tens of milliseconds off the gap seen here.
    EXPECT_GE(wallet->t - back->t, 1.8);
    EXPECT_LT(wallet->t - back->t, 4.0);

    // The payment provider's return link starts the client again on the same data folder, as the desktop
    // does; that start hands the link to this client and ends, and the lobby shows the payment's status.
    ChildProcess::Options again = clientOptions;
    again.args = {"--data-dir", (temp.Path() / "data").string(), "ludo://payment?AddCash=PAY-42"};
    again.input = "/dev/null";
    again.errors = temp.Path() / "second.log";
    ChildProcess second(again);
    EXPECT_EQ(second.Wait(30s), 0) << FileText::Read(temp.Path() / "second.log");
    auto status = trace.Script("openPaymentStatusPage", 30s);
    ASSERT_TRUE(status) << FileText::Read(temp.Path() / "client.log");
    EXPECT_THAT(status->text, HasSubstr("PAY-42"));

    ASSERT_TRUE(client.Write("quit\n"));
    EXPECT_EQ(client.Wait(30s), 0) << FileText::Read(temp.Path() / "client.log");
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(30s), 0);

    // The player the page signed in, as the client keeps him: his secret key and token appear nowhere in
    // what the client wrote.
    DataFolder::SetPath(temp.Path() / "data");
    PlatformServices services;
    services.keyStore = std::make_shared<DesktopKeyStore>(temp.Path() / "data");
    ScopedPlatformServices installed(services);
    auto player = JsonMapper::Parse<RequestResponseModel::LoginResponse>(TzPreference::getLoggedInData());
    ASSERT_TRUE(player && player->authToken);
    ASSERT_FALSE(player->secretKey.empty());
    ASSERT_FALSE(player->authToken->accessToken.empty());
    const std::string written = FileText::Read(traceFile) + FileText::Read(temp.Path() / "client.log");
    EXPECT_THAT(written, Not(HasSubstr(password))) << "no broker password";
    EXPECT_THAT(written, Not(HasSubstr(player->secretKey))) << "no secret key";
    EXPECT_THAT(written, Not(HasSubstr(player->authToken->accessToken))) << "no access token";
    node->Ctl({"delete_user", user});
}

}  // namespace
}  // namespace ludo::testing
