// The desktop client's processor use, the X server's included: the windowed client on a private X
// server, playing a classic game by itself against a bot of the reference server on a broker node, at
// the window's target of 90 frames a second; then the client on a still screen (the splash's alert when
// no server answers). It measures the processor time of the client and of the X server over a stretch
// as shares of one core, and the frames the client drew. Goals: together under 10% of a core while a
// game plays, under 2% on a still screen.
//
//   bench_desktop_cpu [SECONDS]   (default 30)

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/BrokerNode.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/GameStack.h"
#include "tests/support/XvfbDisplay.h"

namespace {

using ludo::testing::FileText;

using namespace std::chrono_literals;
using ludo::testing::GameStack;
using ludo::testing::TraceReader;

const char* const kTemplates = R"({"templates": [
  {"templateId": "classic-2", "limit": "NoLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 0, "turnTime": 40}]})";

// User and system time of a process so far, in seconds; nothing once it is gone.
std::optional<double> ProcessorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces; the fields after it are plain.
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0;
    double stime = 0;
    // After the name: state is field 3, utime field 14 and stime field 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) {
            utime = std::stod(field);
        } else if (n == 15) {
            stime = std::stod(field);
        }
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Processor seconds of the client and the X server over `seconds` of real time, as shares of a core.
struct Shares {
    double client = -1;
    double server = -1;
    double wall = 0;
};

Shares Sample(pid_t client, pid_t server, double seconds) {
    const auto clientBefore = ProcessorSeconds(client);
    const auto serverBefore = ProcessorSeconds(server);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const auto clientAfter = ProcessorSeconds(client);
    const auto serverAfter = ProcessorSeconds(server);
    Shares shares;
    shares.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (clientBefore && clientAfter) {
        shares.client = (*clientAfter - *clientBefore) / shares.wall;
    }
    if (serverBefore && serverAfter) {
        shares.server = (*serverAfter - *serverBefore) / shares.wall;
    }
    return shares;
}

void Report(const char* what, const Shares& shares, double goal) {
    const double both = shares.client + shares.server;
    std::printf(
        "%s over %.0f s: client %.1f%%, X server %.1f%%, together %.1f%% of one core; goal < %.0f%%: %s\n",
        what, shares.wall, shares.client * 100, shares.server * 100, both * 100, goal * 100,
        both < goal ? "met" : "missed");
}

// The client at the splash with no server to answer: once its alert is up, nothing on the screen moves.
int MeasureStill(pid_t server, double seconds) {
    const auto data =
        std::filesystem::temp_directory_path() / ("ludo-bench-still-" + std::to_string(getpid()));
    ludo::ChildProcess::Options options;
    options.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client";
    options.args = {"--environment", "DevLocal",
                    "--rest-host",   "http://127.0.0.1:9",
                    "--data-dir",    data.string(),
                    "--size",        "540x960",
                    "--exit-after",  std::to_string(static_cast<int>(seconds) + 30)};
    options.environment = {"NO_AT_BRIDGE=1"};
    ludo::ChildProcess client(options);
    std::this_thread::sleep_for(8s);
    const Shares shares = Sample(client.Pid(), server, seconds);
    client.Wait(60s);
    std::filesystem::remove_all(data);
    if (shares.client < 0) {
        std::fprintf(stderr, "the client ended before the still screen was measured\n");
        return 1;
    }
    Report("still screen (the splash's alert)", shares, 0.02);
    return 0;
}

int Measure(double seconds) {
    std::string error;
    const ludo::testing::XvfbDisplay* display = ludo::testing::XvfbDisplay::Shared(&error);
    if (display == nullptr) {
        std::fprintf(stderr, "no X server: %s\n", error.c_str());
        return 1;
    }
    GameStack stack("bench-desktop", kTemplates, 4);
    if (!stack.Error().empty()) {
        std::fprintf(stderr, "%s\n", stack.Error().c_str());
        return 1;
    }
    auto launch = stack.NewLaunch("classic-2", "Bench");
    if (!launch) {
        std::fprintf(stderr, "the reference server handed out no launch record\n");
        return 1;
    }
    auto client = stack.StartClient(*launch, "client", {"--autoplay", "--control", "--exit-after", "900"},
                                    GameStack::Shell::Window);
    TraceReader trace(stack.TracePath("client"));
    auto isMove = [](const std::string& line) {
        return TraceReader::KindOf(line) == "message" && TraceReader::ActionOf(line) == "DiceRolled";
    };
    if (!trace.WaitFor(isMove, 120s)) {
        std::fprintf(stderr, "the game did not start:\n%s\n",
                     FileText::Read(stack.ClientLog("client")).c_str());
        return 1;
    }
    const Shares playing = Sample(client->Pid(), display->Pid(), seconds);
    trace.Poll();
    int rolls = 0;
    for (const auto& line : trace.All()) {
        rolls += isMove(line) ? 1 : 0;
    }
    client->Write("quit\n");
    client->Wait(60s);
    if (playing.client < 0) {
        std::fprintf(stderr, "the client ended during the measurement:\n%s\n",
                     FileText::Read(stack.ClientLog("client")).c_str());
        return 1;
    }
    // The client writes its frame count when its window closes.
    std::string frames = "no frame count";
    const std::string log = FileText::Read(stack.ClientLog("client"));
    if (const auto at = log.find(" frames run and "); at != std::string::npos) {
        const auto begin = log.rfind("ludo-client: ", at);
        frames = log.substr(begin + 13, log.find('\n', at) - begin - 13);
    }
    std::printf("desktop client, 540 x 960 window, classic game against a bot (%d rolls so far)\n", rolls);
    std::printf("%s\n", frames.c_str());
    Report("while the game plays", playing, 0.10);
    return MeasureStill(display->Pid(), seconds);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 30;
    const std::string script = std::string(LUDO_SOURCE_DIR) + "/tests/support/broker-node";
    std::string ownDir;
    if (!ludo::BrokerNode::FromEnvironment()) {
        ownDir = (std::filesystem::temp_directory_path() / ("ludo-bench-broker-" + std::to_string(getpid())))
                     .string();
        if (std::system(("'" + script + "' start '" + ownDir + "' >/dev/null").c_str()) != 0) {
            std::fprintf(stderr, "cannot start a broker node\n");
            return 1;
        }
        setenv("LUDO_BROKER_DIR", ownDir.c_str(), 1);
    }
    const int status = Measure(seconds > 0 ? seconds : 30);
    if (!ownDir.empty()) {
        std::system(("'" + script + "' stop '" + ownDir + "' >/dev/null").c_str());
        std::filesystem::remove_all(ownDir);
    }
    return status;
}
