// The desktop client's processor use while a game runs: the windowed client on a private X server,
// playing a classic game by itself against a bot of the reference server on a broker node, at the
// window's target of 90 frames a second. It measures the client process's processor time over a
// stretch of the game as a share of one core, and the frames it drew. Goal: under half of one core.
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

int Measure(double seconds) {
    std::string error;
    if (ludo::testing::XvfbDisplay::Shared(&error) == nullptr) {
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
    const auto before = ProcessorSeconds(client->Pid());
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const auto after = ProcessorSeconds(client->Pid());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    trace.Poll();
    int rolls = 0;
    for (const auto& line : trace.All()) {
        rolls += isMove(line) ? 1 : 0;
    }
    client->Write("quit\n");
    client->Wait(60s);
    if (!before || !after) {
        std::fprintf(stderr, "the client ended during the measurement:\n%s\n",
                     FileText::Read(stack.ClientLog("client")).c_str());
        return 1;
    }
    const double share = (*after - *before) / wall;
    // The client writes its frame count when its window closes.
    std::string frames = "no frame count";
    const std::string log = FileText::Read(stack.ClientLog("client"));
    if (const auto at = log.find(" frames run and "); at != std::string::npos) {
        const auto begin = log.rfind("ludo-client: ", at);
        frames = log.substr(begin + 13, log.find('\n', at) - begin - 13);
    }
    std::printf("desktop client, 540 x 960 window, classic game against a bot (%d rolls so far)\n", rolls);
    std::printf("processor use over %.0f s of play: %.1f%% of one core; %s; goal < 50%%: %s\n", wall,
                share * 100, frames.c_str(), share < 0.5 ? "met" : "missed");
    return 0;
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
