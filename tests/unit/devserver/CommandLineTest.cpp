#include "devserver/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "devserver/AmqpUrl.h"
#include "tests/support/ChildProcess.h"

namespace ludo::devserver {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

std::optional<CommandLine::Parsed> Parse(std::vector<std::string_view> args, std::string& error) {
    return CommandLine::Parse(args, error);
}

TEST(CommandLine, TakesEveryOptionAndDefaultsToLoopback) {
    std::string error;
    auto defaults = Parse({}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->config.httpAddress, "127.0.0.1");
    EXPECT_EQ(defaults->config.httpPort, 0);
    EXPECT_EQ(defaults->config.brokerAuthAddress, "127.0.0.1");
    EXPECT_EQ(defaults->config.brokerAuthPort, DevServer::kDefaultBrokerAuthPort);
    EXPECT_EQ(defaults->config.exchange, "Ludo_Quorvel");
    EXPECT_EQ(defaults->config.amqp.host, "127.0.0.1");
    EXPECT_EQ(defaults->config.amqp.port, 5672);
    EXPECT_FALSE(defaults->config.amqp.tls);
    EXPECT_DOUBLE_EQ(defaults->config.speed, 1);
    EXPECT_FALSE(defaults->config.options.seed);
    EXPECT_FALSE(defaults->config.settings.templates.empty());
    EXPECT_EQ(defaults->config.options.loops,
              static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
        << "a game loop per core";
    EXPECT_TRUE(defaults->config.amqp.otherNodes.empty());

    auto all = Parse({"--amqp",
                      "amqps://ludo:s%40cret@broker.local:5999/games%2Fdev",
                      "--exchange",
                      "Games",
                      "--http",
                      "127.0.0.1:8088",
                      "--seed",
                      "12345678901234",
                      "--speed",
                      "12.5",
                      "--bot-wait",
                      "0.5",
                      "--quiet",
                      "--ca",
                      "/tmp/ca.pem",
                      "--broker-auth",
                      "127.0.0.2:15999",
                      "--loops",
                      "3",
                      "--amqp-node",
                      "10.0.0.2:5999",
                      "--amqp-node",
                      "[::1]:6000"},
                     error);
    ASSERT_TRUE(all) << error;
    const auto& config = all->config;
    EXPECT_TRUE(config.amqp.tls);
    EXPECT_EQ(config.amqp.user, "ludo");
    EXPECT_EQ(config.amqp.password, "s@cret");
    EXPECT_EQ(config.amqp.host, "broker.local");
    EXPECT_EQ(config.amqp.port, 5999);
    EXPECT_EQ(config.amqp.virtualHost, "games/dev");
    EXPECT_EQ(config.amqp.caFile, "/tmp/ca.pem");
    EXPECT_EQ(config.exchange, "Games");
    EXPECT_EQ(config.httpPort, 8088);
    EXPECT_EQ(config.brokerAuthAddress, "127.0.0.2");
    EXPECT_EQ(config.brokerAuthPort, 15999);
    EXPECT_EQ(config.options.seed, 12345678901234u);
    EXPECT_DOUBLE_EQ(config.speed, 12.5);
    EXPECT_DOUBLE_EQ(config.options.botWait, 0.5);
    EXPECT_FALSE(config.options.logEvents);
    EXPECT_EQ(config.options.loops, 3);
    EXPECT_EQ(config.amqp.otherNodes,
              (std::vector<std::pair<std::string, int>>{{"10.0.0.2", 5999}, {"::1", 6000}}));
    EXPECT_EQ(AmqpUrl::Redacted(config.amqp), "amqps://ludo@broker.local:5999/games/dev");
    EXPECT_TRUE(Parse({"--help"}, error)->help);
}

TEST(CommandLine, RefusesWhatItCannotUse) {
    const std::vector<std::vector<std::string_view>> bad = {
        {"--amqp", "http://broker"},
        {"--amqp", "amqp://:5672/"},
        {"--amqp", "amqp://host:99999/"},
        {"--amqp", "amqp://u%zz@host/"},
        {"--http", "8080"},
        {"--http", "127.0.0.1:port"},
        {"--http", ":80"},
        {"--broker-auth", "15680"},
        {"--broker-auth", "127.0.0.1:70000"},
        {"--speed", "0"},
        {"--speed", "fast"},
        {"--bot-wait", "-1"},
        {"--seed", "-3"},
        {"--loops", "0"},
        {"--loops", "two"},
        {"--amqp-node", "10.0.0.2"},
        {"--amqp-node", "10.0.0.2:0"},
        {"--seed", "1e3"},
        {"--templates", "/no/such/file"},
        {"--exchange", ""},
        {"--speed"},
        {"--what"},
        {"stray"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << args.front() << ' ' << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLine, SaysWhatIsWrongWithAnArgument) {
    struct Case {
        std::vector<std::string_view> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus", "value"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--speed"}, "--speed needs a value"},
        {{"--data"}, "--data needs a value"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--result-window", "-5"}, "--result-window wants a number of seconds"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, error)) << c.says;
        EXPECT_THAT(error, HasSubstr(c.says));
    }
    std::string error;
    auto parsed = Parse({"--data", "/srv/ludo", "--result-window", "30"}, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->config.dataFolder, "/srv/ludo");
    EXPECT_DOUBLE_EQ(parsed->config.options.resultWindow, 30);
    EXPECT_TRUE(Parse({}, error)->config.dataFolder.empty()) << "a temporary store by default";
}

TEST(CommandLine, ATemplatesFileMustHoldSoundTemplates) {
    auto dir = std::filesystem::path(::testing::TempDir());
    struct Case {
        const char* what;
        const char* json;
        const char* says;
    };
    const Case cases[] = {
        {"seats", R"({"templates": [{"templateId": "a", "limit": "NoLimit", "playerCount": 5,
            "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "turnTime": 10}]})",
         "playerCount"},
        {"shares", R"({"templates": [{"templateId": "a", "limit": "NoLimit", "playerCount": 2,
            "totalNumberOfWinners": 2, "everyWinnerWinningPercentage": [60, 30], "turnTime": 10}]})",
         "add up to 100"},
        {"mode", R"({"templates": [{"templateId": "a", "limit": "Fast", "playerCount": 2,
            "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "turnTime": 10}]})",
         "limit must be"},
        {"rounds",
         R"({"templates": [{"templateId": "a", "limit": "TurnLimit", "playerCount": 2, "limitValue": 2.5,
            "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "turnTime": 10}]})",
         "whole number"},
        {"id", R"({"templates": [{"templateId": "a b", "limit": "NoLimit", "playerCount": 2,
            "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "turnTime": 10}]})",
         "template id"},
        {"fee", R"({"templates": [{"templateId": "a", "limit": "NoLimit", "playerCount": 2, "betAmount": 1,
            "feeAmount": 2, "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "turnTime": 10}]})",
         "fee"},
        {"twice", R"({"templates": [
            {"templateId": "a", "limit": "NoLimit", "playerCount": 2, "totalNumberOfWinners": 1,
             "everyWinnerWinningPercentage": [100], "turnTime": 10},
            {"templateId": "a", "limit": "NoLimit", "playerCount": 2, "totalNumberOfWinners": 1,
             "everyWinnerWinningPercentage": [100], "turnTime": 10}]})",
         "twice"},
        {"none", R"({"templates": []})", "no pool templates"},
        {"types", R"({"templates": [{"templateId": 1, "playerCount": "two"}]})", "templates[0]"},
    };
    for (const Case& c : cases) {
        auto file = dir / "bad-templates.json";
        {
            std::ofstream out(file);
            out << c.json;
        }
        std::string error;
        std::vector<std::string_view> args = {"--templates", file.c_str()};
        EXPECT_FALSE(CommandLine::Parse(args, error)) << c.what;
        EXPECT_THAT(error, HasSubstr(c.says)) << c.what;
    }
}

TEST(CommandLine, TheProgramExplainsABadCommandLine) {
    std::string program = std::string(LUDO_BINARY_DIR) + "/devserver/ludo-devserver";
    auto errors =
        std::filesystem::path(::testing::TempDir()) / ("devserver-usage-" + std::to_string(getpid()));
    {
        ChildProcess help(program, {"--help"}, errors.string());
        auto first = help.ReadLine();
        ASSERT_TRUE(first);
        EXPECT_THAT(*first, HasSubstr("usage: ludo-devserver"));
        EXPECT_EQ(help.Wait(), 0);
    }
    {
        ChildProcess wrong(program, {"--speed", "-2"}, errors.string());
        EXPECT_EQ(wrong.Wait(), 2);
        std::ifstream in(errors);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_THAT(text, HasSubstr("ludo-devserver: --speed"));
    }
    {
        // Nothing listens on port 1: the program says so and fails.
        ChildProcess unreachable(program, {"--amqp", "amqp://127.0.0.1:1/", "--broker-auth", "127.0.0.1:0"},
                                 errors.string());
        EXPECT_FALSE(unreachable.ReadLine(20s)) << "no ready line without a broker";
        EXPECT_EQ(unreachable.Wait(), 1);
        std::ifstream in(errors);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_THAT(text, HasSubstr("cannot use the broker at amqp://guest@127.0.0.1:1/"));
    }
    std::filesystem::remove(errors);
}

}  // namespace
}  // namespace ludo::devserver
