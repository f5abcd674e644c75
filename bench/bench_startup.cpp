// How fast the windowed client starts, beside a bare program of the same library doing the same, both on
// one private X server in the same run; medians of nine starts each (three for the lobby).
//
// First frame: from the client's start (at the splash, no server needed for its first frame) to the
// trace's "firstFrame" line, beside a bare GTK window's time from its start to its first draw. Goal: the
// client within 1.5 times the bare window's time. The figure is a player's usual start, on the data
// folder of an earlier start (which keeps the first frame's art for the next one to draw ahead); a first
// start on a new data folder is printed beside it. Last measured (medians of three runs, 15 shared
// cores, release): usual start 56 to 59 ms, first start 71 to 76 ms, bare window 39 to 41 ms, ratio
// 1.38 to 1.50. Before the libraries the first frame does not need were opened after it and its art
// and fonts prepared while the window is made, every start took 75 to 90 ms, about 2.1 times.
//
// Lobby page: the client starts on a data folder that holds the sample lobby, against a loopback REST
// server whose versions ask for no download; from the trace's "loaded" line of the lobby scene to its
// first "pagePaint" line (the page drawn, hidden behind the splash or shown), beside a bare WebKitGTK
// program's time from its start to its first draw of the same page, served from the same folder by the
// client's own local web server. Goal: within 1.2 times the bare program's time. The time until the page
// is drawn shown is printed too: the lobby shows its page a second after it has it.
//
// The peers are programs of their toolkit alone (peer_gtk_window, peer_webkit_page beside this one),
// so that neither pays for libraries the client does not make it load.

#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/FirstFrameArt.h"
#include "startup/SimpleHTTPServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/GameStack.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double kFirstFrameGoal = 1.5;
constexpr double kLobbyGoal = 1.2;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Seconds from a peer's start to its "drawn" line; negative when it never drew.
double PeerStart(const std::string& peerName, const std::vector<std::string>& args) {
    const std::string program = std::string(LUDO_BINARY_DIR) + "/bench/" + peerName;
    const auto start = Clock::now();
    ludo::ChildProcess peer(program, args, "/dev/null");
    const auto line = peer.ReadLine(30s);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    peer.Wait(10s);
    return line && *line == "drawn" ? seconds : -1;
}

std::vector<std::string> ClientArgs(const fs::path& data, const fs::path& trace, const std::string& rest,
                                    const std::string& exitAfter) {
    return {"--environment", "DevLocal",     "--rest-host", rest,      "--data-dir",   data.string(),
            "--trace",       trace.string(), "--size",      "540x960", "--exit-after", exitAfter};
}

ludo::ChildProcess::Options ClientOptions(std::vector<std::string> args) {
    ludo::ChildProcess::Options options;
    options.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client";
    options.args = std::move(args);
    options.environment = {"NO_AT_BRIDGE=1"};
    return options;
}

// Seconds from the client's start on `data` to its trace's first-frame line; negative when none came in
// time.
double ClientFirstFrame(const fs::path& dir, const fs::path& data, const std::string& name) {
    const auto trace = dir / ("trace-" + name + ".jsonl");
    const auto start = Clock::now();
    ludo::ChildProcess client(ClientOptions(ClientArgs(data, trace, "http://127.0.0.1:9", "20")));
    while (Clock::now() - start < 20s) {
        if (ludo::testing::FileText::Read(trace).find("\"firstFrame\"") != std::string::npos) {
            return std::chrono::duration<double>(Clock::now() - start).count();
        }
        std::this_thread::sleep_for(1ms);
    }
    return -1;
}

// A start that runs until it has kept its first frame's art for the next one.
bool EarlierStart(const fs::path& dir, const fs::path& data) {
    ludo::ChildProcess client(
        ClientOptions(ClientArgs(data, dir / "trace-earlier.jsonl", "http://127.0.0.1:9", "20")));
    const auto start = Clock::now();
    while (Clock::now() - start < 20s) {
        if (fs::exists(FirstFrameArt::PathIn(data))) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

double TimeOf(const std::string& line) {
    const auto at = line.find("\"t\":");
    return at == std::string::npos ? 0 : std::stod(line.substr(at + 4));
}

// What one start of the client took from its lobby scene's start to its page's first drawing, hidden or
// shown, and to its first drawing shown.
struct LobbyTimes {
    double painted = -1;
    double shown = -1;
    bool ok = false;
};

LobbyTimes ClientLobby(const fs::path& dir, const fs::path& lobby, const std::string& rest, int run) {
    const fs::path data = dir / ("lobby-data-" + std::to_string(run));
    fs::create_directories(data);
    fs::copy(lobby, data / "ludo", fs::copy_options::recursive);
    // The stored web version is the server's: the splash has nothing to download.
    std::ofstream(data / "HTML_VERSION.json") << "1.0";
    const fs::path trace = dir / ("lobby-trace-" + std::to_string(run) + ".jsonl");
    ludo::ChildProcess client(ClientOptions(ClientArgs(data, trace, rest, "12")));
    ludo::testing::TraceReader reader(trace);
    const auto line = [](const std::string& kind) {
        return [kind](const std::string& text) { return ludo::testing::TraceReader::KindOf(text) == kind; };
    };
    const auto lobbyStart = reader.WaitFor(
        [](const std::string& text) {
            return text.find("\"kind\":\"scene\",\"event\":\"loaded\",\"name\":\"MainDashBoard\"") !=
                   std::string::npos;
        },
        15s);
    LobbyTimes times;
    if (!lobbyStart) {
        return times;
    }
    // The page may have been drawn before the lobby scene came: its line is then among those read.
    std::optional<std::string> painted;
    for (const std::string& text : reader.All()) {
        if (!painted && ludo::testing::TraceReader::KindOf(text) == "pagePaint") {
            painted = text;
        }
    }
    if (!painted) {
        painted = reader.WaitFor(line("pagePaint"), 10s);
    }
    std::optional<std::string> shown =
        painted && painted->find("\"shown\":true") != std::string::npos
            ? painted
            : reader.WaitFor(
                  [](const std::string& text) {
                      return text.find("\"kind\":\"pagePaint\"") != std::string::npos &&
                             text.find("\"shown\":true") != std::string::npos;
                  },
                  10s);
    if (!painted || !shown) {
        return times;
    }
    times.painted = TimeOf(*painted) - TimeOf(*lobbyStart);
    times.shown = TimeOf(*shown) - TimeOf(*lobbyStart);
    times.ok = true;
    client.Signal(SIGTERM);
    client.Wait(10s);
    return times;
}

const char* Verdict(bool met) {
    return met ? "met" : "missed";
}

bool FirstFrame(const fs::path& dir) {
    std::vector<double> bare;
    std::vector<double> usual;
    std::vector<double> first;
    // The player's data folder, as an earlier start left it.
    const fs::path data = dir / "data";
    if (!EarlierStart(dir, data)) {
        std::fprintf(stderr, "an earlier start kept nothing for the next one\n");
        return false;
    }
    for (int run = 0; run < 9; ++run) {
        const std::string name = std::to_string(run);
        bare.push_back(PeerStart("peer_gtk_window", {}));
        usual.push_back(ClientFirstFrame(dir, data, name));
        first.push_back(ClientFirstFrame(dir, dir / ("new-data-" + name), "new-" + name));
    }
    const double peer = Median(bare);
    const double figure = Median(usual);
    const double firstStart = Median(first);
    if (peer <= 0 || figure <= 0 || firstStart <= 0) {
        std::fprintf(stderr, "a start did not reach its first frame\n");
        return false;
    }
    std::printf(
        "first frame: client %.0f ms (a first start on a new data folder: %.0f ms, ratio %.2f), bare GTK "
        "window %.0f ms, ratio %.2f (goal <= %.1f): %s\n",
        figure * 1000, firstStart * 1000, firstStart / peer, peer * 1000, figure / peer, kFirstFrameGoal,
        Verdict(figure <= kFirstFrameGoal * peer));
    return true;
}

bool LobbyPage(const fs::path& dir) {
    const fs::path lobby = fs::path(LUDO_SOURCE_DIR) / "devserver" / "lobby";
    ludo::LocalHttpServer rest;
    rest.Route("/api/v1/versions",
               ludo::LocalHttpServer::Reply::Text(
                   200,
                   R"({"errorCode":0,"success":true,"message":"","responsePacket":{"versionCode":"1.0",)"
                   R"("apkVersionCode":"1.0","newApkUrl":"","newZipUrl":"","host":""}})",
                   "application/json"));
    // The peer's page comes from the same files through the client's own local web server, served from a
    // copy in the run's folder: the server keeps its port in the folder above the one it serves.
    const fs::path served = dir / "peer-web" / "lobby";
    std::error_code copied;
    fs::create_directories(served, copied);
    fs::copy(lobby, served, fs::copy_options::recursive | fs::copy_options::overwrite_existing, copied);
    SimpleHTTPServer server;
    if (copied || rest.Port() == 0 || !server.InitServer(served.string() + "/")) {
        std::fprintf(stderr, "cannot serve the lobby's page\n");
        return false;
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port) + "/index.html";
    std::vector<double> bare;
    std::vector<double> painted;
    std::vector<double> shown;
    for (int run = 0; run < 3; ++run) {
        bare.push_back(PeerStart("peer_webkit_page", {url}));
        const LobbyTimes times = ClientLobby(dir, lobby, rest.Url(""), run);
        if (!times.ok) {
            std::fprintf(stderr, "the client's lobby page was not drawn\n");
            return false;
        }
        painted.push_back(times.painted);
        shown.push_back(times.shown);
    }
    const double peer = Median(bare);
    if (peer <= 0) {
        std::fprintf(stderr, "the bare WebKitGTK program did not draw its page\n");
        return false;
    }
    // A page drawn before the lobby scene came is there from its start.
    const double figure = std::max(0.0, Median(painted));
    const double onScreen = Median(shown);
    std::printf(
        "lobby page: first paint %.0f ms after the lobby scene's start (%.0f ms: drawn behind the splash "
        "before it), bare WebKitGTK %.0f ms, ratio %.2f (goal <= %.1f): %s\n",
        figure * 1000, Median(painted) * 1000, peer * 1000, figure / peer, kLobbyGoal,
        Verdict(figure <= kLobbyGoal * peer));
    std::printf(
        "lobby page shown: %.0f ms after the lobby scene's start, of which 1000 ms the lobby's wait before "
        "it shows its page; ratio to the bare program %.2f (goal <= %.1f): %s\n",
        onScreen * 1000, onScreen / peer, kLobbyGoal, Verdict(onScreen <= kLobbyGoal * peer));
    return true;
}

}  // namespace

int main() {
    std::string error;
    if (ludo::testing::XvfbDisplay::Shared(&error) == nullptr) {
        std::fprintf(stderr, "no X server: %s\n", error.c_str());
        return 1;
    }
    const auto dir = fs::temp_directory_path() / ("ludo-bench-startup-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const bool frame = FirstFrame(dir);
    const bool lobby = LobbyPage(dir);
    fs::remove_all(dir);
    return frame && lobby ? 0 : 1;
}
