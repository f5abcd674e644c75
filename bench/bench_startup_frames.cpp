// The windowed client's longest frame during its start-up, on a private X server against the reference
// server on a broker node: from its start to the web lobby's page (the splash checks the versions and
// installs the lobby, the lobby scene loads the page and fills it), from a start with a launch record to
// the game screen with its table (two seconds past the table's first detail), and, after such a start,
// from leaving the table to the lobby's first page (WebKit's first start happens there). A frame is the
// time from the start of one frame of the window to the start of the next, whatever held the main loop;
// the client's trace has each new longest one, so that a span in which no frame beat the longest before
// it shows that one as its bound ("<="). WebKit starts a step a frame; the longest of them is the first
// page's, which starts the web process (in its sandbox, with the D-Bus proxy WebKit waits for, and the
// GL display WebKit sets up then). After a table, where WebKit's first start comes after the game, the
// longest was the context's (37 to 57 ms here), for GTK's GL display that WebKit has set up with it; with
// that display a step of its own (some 15 ms) the context's step is some 20 ms, and the span's longest
// frame 20 to 23 ms beside the bare window's 12 to 13. The peer: a bare GTK window running frames at the
// same rate on the same X server, in the same run, for as long. Goal: no frame of the start-up over 20 ms.
//
//   bench_startup_frames          the measurement
//   bench_startup_frames --bare S the peer for S seconds: prints its longest frame in milliseconds

#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/BrokerNode.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/GameStack.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using ludo::testing::FileText;
using ludo::testing::GameStack;
using ludo::testing::TraceReader;

constexpr int kFramesPerSecond = 90;
constexpr double kGoalMilliseconds = 20;

const char* const kTemplates = R"({"templates": [
  {"templateId": "classic-2", "limit": "NoLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 0, "turnTime": 40}]})";

// The peer: frames on a timer at the client's rate, each asking for the whole window to be drawn again,
// scheduled as the client's window schedules them.
struct BareFrames {
    GtkWidget* area = nullptr;
    Clock::time_point nextFrame;
    Clock::time_point lastStart;
    Clock::time_point end;
    double longest = 0;
};

int OnBareDraw(GtkWidget* /*widget*/, cairo_t* cr, void* /*data*/) {
    cairo_set_source_rgb(cr, 0.16, 0.09, 0.27);
    cairo_paint(cr);
    return TRUE;
}

int OnBareFrame(void* data) {
    auto* frames = static_cast<BareFrames*>(data);
    const auto now = Clock::now();
    if (frames->lastStart != Clock::time_point{}) {
        frames->longest = std::max(
            frames->longest, std::chrono::duration<double, std::milli>(now - frames->lastStart).count());
    }
    frames->lastStart = now;
    if (now >= frames->end) {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }
    gtk_widget_queue_draw(frames->area);
    frames->nextFrame +=
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kFramesPerSecond));
    const auto after = Clock::now();
    if (frames->nextFrame < after) {
        frames->nextFrame = after;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(frames->nextFrame - after);
    g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(wait.count()), OnBareFrame, frames, nullptr);
    return G_SOURCE_REMOVE;
}

int BareWindow(double seconds) {
    gtk_init(nullptr, nullptr);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 540, 960);
    BareFrames frames;
    frames.area = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(window), frames.area);
    g_signal_connect(frames.area, "draw", G_CALLBACK(OnBareDraw), nullptr);
    gtk_widget_show_all(window);
    frames.nextFrame = Clock::now();
    frames.end = frames.nextFrame +
                 std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    g_timeout_add_full(G_PRIORITY_DEFAULT, 0, OnBareFrame, &frames, nullptr);
    gtk_main();
    std::printf("%.3f\n", frames.longest);
    return 0;
}

// A member's number in a trace line, or nothing.
std::optional<double> NumberOf(const std::string& line, const std::string& member) {
    const std::string key = "\"" + member + "\":";
    const auto at = line.find(key);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return std::atof(line.c_str() + at + key.size());
}

// The longest frame the trace reports up to `t` seconds.
double LongestUntil(const std::vector<std::string>& lines, double t) {
    double longest = 0;
    for (const auto& line : lines) {
        if (TraceReader::KindOf(line) == "longestFrame" && NumberOf(line, "t").value_or(t + 1) <= t) {
            longest = std::max(longest, NumberOf(line, "ms").value_or(0));
        }
    }
    return longest;
}

struct Span {
    double longest = -1;
    double seconds = 0;
    // No frame of the span was longer than the longest before it, which is then `longest`.
    bool bound = false;
};

// The longest frame the trace reports from `from` to `to` seconds, or the longest before as its bound.
Span LongestBetween(const std::vector<std::string>& lines, double from, double to) {
    Span span;
    span.seconds = to - from;
    for (const auto& line : lines) {
        const double t = NumberOf(line, "t").value_or(to + 1);
        if (TraceReader::KindOf(line) == "longestFrame" && t >= from && t <= to) {
            span.longest = std::max(span.longest, NumberOf(line, "ms").value_or(0));
        }
    }
    if (span.longest < 0) {
        span.longest = LongestUntil(lines, from);
        span.bound = true;
    }
    return span;
}

// The client from its start to the lobby's page, filled with the app's data.
Span ToTheLobbyPage(const GameStack& stack, const std::string& busAddress) {
    ludo::testing::TempFolder temp;
    const fs::path traceFile = temp.Path() / "trace.jsonl";
    ludo::ChildProcess::Options options;
    options.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client";
    options.args = {"--environment",
                    "DevLocal",
                    "--rest-host",
                    stack.Http(),
                    "--data-dir",
                    (temp.Path() / "data").string(),
                    "--trace",
                    traceFile.string(),
                    "--control",
                    "--size",
                    "540x960",
                    "--exit-after",
                    "120"};
    options.errors = temp.Path() / "client.log";
    // Xvfb has no GL: WebKit draws without compositing.
    options.environment = {"WEBKIT_DISABLE_COMPOSITING_MODE=1", "NO_AT_BRIDGE=1",
                           "DBUS_SESSION_BUS_ADDRESS=" + busAddress};
    ludo::ChildProcess client(options);
    TraceReader trace(traceFile);
    const auto page = trace.WaitFor(
        [](const std::string& line) {
            return TraceReader::KindOf(line) == "script" &&
                   line.find("\"name\":\"_setDataInStore\"") != std::string::npos;
        },
        90s);
    Span span;
    if (!page) {
        std::fprintf(stderr, "the lobby's page never loaded:\n%s\n",
                     FileText::Read(temp.Path() / "client.log").c_str());
    } else {
        span.seconds = NumberOf(*page, "t").value_or(0);
        trace.Poll();
        span.longest = LongestUntil(trace.All(), span.seconds);
    }
    client.Write("quit\n");
    client.Wait(30s);
    return span;
}

// A windowed client started with a launch record of a two-seat table for `name`, tracing as `tag`; none
// (told) when the server hands out no record.
std::unique_ptr<ludo::ChildProcess> ClientAtATable(GameStack& stack, const std::string& name,
                                                   const std::string& tag) {
    const auto launch = stack.NewLaunch("classic-2", name);
    if (!launch) {
        std::fprintf(stderr, "the reference server handed out no launch record\n");
        return nullptr;
    }
    return stack.StartClient(*launch, tag, {"--control", "--exit-after", "120"}, GameStack::Shell::Window);
}

// The client started with a launch record, to two seconds past its table's first detail.
Span ToTheGameScreen(GameStack& stack) {
    Span span;
    auto client = ClientAtATable(stack, "Bench", "game");
    if (!client) {
        return span;
    }
    TraceReader trace(stack.TracePath("game"));
    const auto detail = trace.WaitFor(
        [](const std::string& line) {
            return TraceReader::KindOf(line) == "message" && TraceReader::ActionOf(line) == "TableDetail";
        },
        90s);
    if (!detail) {
        std::fprintf(stderr, "the table never came:\n%s\n", FileText::Read(stack.ClientLog("game")).c_str());
    } else {
        span.seconds = NumberOf(*detail, "t").value_or(0) + 2;
        std::this_thread::sleep_for(2500ms);
        trace.Poll();
        span.longest = LongestUntil(trace.All(), span.seconds);
    }
    client->Write("quit\n");
    client->Wait(30s);
    return span;
}

// The client started with a launch record leaves its table, once its game has started, through the
// settings (Leave Game, Yes); from that tap to the first paint of the lobby's page.
Span BackToTheLobby(GameStack& stack) {
    Span span;
    auto client = ClientAtATable(stack, "BenchBack", "back");
    if (!client) {
        return span;
    }
    TraceReader trace(stack.TracePath("back"));
    auto tapped = [&](const std::string& path) -> std::optional<std::string> {
        client->Write("tap " + path + "\n");
        auto tap =
            trace.WaitFor([](const std::string& line) { return TraceReader::KindOf(line) == "tap"; }, 10s);
        return tap && tap->find("\"ok\":true") != std::string::npos ? tap : std::nullopt;
    };
    // A player may leave once the game has started.
    const auto started = trace.WaitFor(
        [](const std::string& line) {
            return TraceReader::KindOf(line) == "message" && TraceReader::ActionOf(line) == "GameStart";
        },
        90s);
    std::this_thread::sleep_for(1s);
    std::optional<std::string> exit;
    if (started && tapped("Setting_Btn") && tapped("setting_Panel_Obj/box/leaveGameBtn")) {
        exit = tapped("setting_Panel_Obj/leavePanel_Obj/exitBtn");
    }
    const auto paint =
        exit ? trace.WaitFor([](const std::string& line) { return TraceReader::KindOf(line) == "pagePaint"; },
                             60s)
             : std::nullopt;
    if (!paint) {
        std::fprintf(stderr, "the lobby's page never came after the table (%s):\n%s\n",
                     exit ? "left the table" : "could not leave the table",
                     FileText::Read(stack.TracePath("back")).c_str());
    } else {
        trace.Poll();
        span =
            LongestBetween(trace.All(), NumberOf(*exit, "t").value_or(0), NumberOf(*paint, "t").value_or(0));
    }
    client->Write("quit\n");
    client->Wait(30s);
    return span;
}

// The peer's longest frame over `seconds`.
double BareLongest(const std::string& self, double seconds) {
    ludo::ChildProcess bare(self, {"--bare", std::to_string(seconds)}, "/dev/null");
    const auto line = bare.ReadLine(std::chrono::seconds(static_cast<int>(seconds) + 30));
    bare.Wait(10s);
    return line ? std::atof(line->c_str()) : -1;
}

void Report(const char* what, const Span& ours, double peer) {
    std::printf("%-40s %2s%8.1f %10.1f %10.2f %8.1f\n", what, ours.bound ? "<=" : "", ours.longest, peer,
                peer > 0 ? ours.longest / peer : 0, ours.seconds);
}

int Measure(const std::string& self) {
    std::string error;
    if (ludo::testing::XvfbDisplay::Shared(&error) == nullptr) {
        std::fprintf(stderr, "no X server: %s\n", error.c_str());
        return 1;
    }
    ludo::testing::PrivateSessionBus bus;
    if (!bus.Start(&error)) {
        std::fprintf(stderr, "no session bus: %s\n", error.c_str());
        return 1;
    }
    GameStack stack("bench-startup-frames", kTemplates, 4);
    if (!stack.Error().empty()) {
        std::fprintf(stderr, "%s\n", stack.Error().c_str());
        return 1;
    }
    const Span lobby = ToTheLobbyPage(stack, bus.Address());
    const Span game = ToTheGameScreen(stack);
    const Span back = BackToTheLobby(stack);
    if (lobby.longest < 0 || game.longest < 0 || back.longest < 0) {
        return 1;
    }
    const double lobbyPeer = BareLongest(self, lobby.seconds);
    const double gamePeer = BareLongest(self, game.seconds);
    const double backPeer = BareLongest(self, std::max(back.seconds, 1.0));
    std::printf("windowed client at %d frames a second, 540 x 960, on a private X server\n",
                kFramesPerSecond);
    std::printf("%-40s %10s %10s %10s %8s\n", "longest frame (ms)", "client", "bare GTK", "ratio", "span s");
    Report("from the start to the lobby's page", lobby, lobbyPeer);
    Report("from the start to the game screen", game, gamePeer);
    Report("from leaving the table to the lobby page", back, backPeer);
    const bool met = lobby.longest <= kGoalMilliseconds && game.longest <= kGoalMilliseconds &&
                     back.longest <= kGoalMilliseconds;
    std::printf("goal (no start-up frame over %.0f ms): %s\n", kGoalMilliseconds, met ? "met" : "missed");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--bare") {
        return BareWindow(std::atof(argv[2]));
    }
    const std::string self = fs::canonical("/proc/self/exe").string();
    const std::string script = std::string(LUDO_SOURCE_DIR) + "/tests/support/broker-node";
    std::string ownDir;
    if (!ludo::BrokerNode::FromEnvironment()) {
        ownDir = (fs::temp_directory_path() / ("ludo-bench-broker-" + std::to_string(getpid()))).string();
        if (std::system(("'" + script + "' start '" + ownDir + "' >/dev/null").c_str()) != 0) {
            std::fprintf(stderr, "cannot start a broker node\n");
            return 1;
        }
        setenv("LUDO_BROKER_DIR", ownDir.c_str(), 1);
    }
    const int status = Measure(self);
    if (!ownDir.empty()) {
        std::system(("'" + script + "' stop '" + ownDir + "' >/dev/null").c_str());
        fs::remove_all(ownDir);
    }
    return status;
}
