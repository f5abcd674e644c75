#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/codec/Gzip.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the built program on real files, the way an engineer pipes captured traffic through it.
class LudoWire : public ::testing::Test {
  protected:
    void SetUp() override {
        program_ = std::filesystem::path(LUDO_BINARY_DIR) / "tools" / "ludo-wire";
        ASSERT_TRUE(std::filesystem::exists(program_)) << program_;
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("ludo-wire-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    Outcome Start(const std::string& args, const std::string& input) {
        {
            std::ofstream in(dir_ / "in", std::ios::binary);
            in << input;
        }
        // Appended piece by piece: a chain of operator+ trips a false -Wrestrict of GCC 12 in release builds.
        std::string command = "'";
        for (const std::string& piece :
             {program_.string(), std::string("' "), args, std::string(" < '"), (dir_ / "in").string(),
              std::string("' > '"), (dir_ / "out").string(), std::string("' 2> '"), (dir_ / "err").string(),
              std::string("'")}) {
            command += piece;
        }
        Outcome run;
        int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = Slurp(dir_ / "out");
        run.err = Slurp(dir_ / "err");
        return run;
    }

    std::filesystem::path program_;
    std::filesystem::path dir_;
};

TEST_F(LudoWire, ParseWritesTheRecordAsTheClientWritesIt) {
    Outcome run =
        Start("parse GamePlayRequest", R"({"tournamentId": "x", "action": "RollDice", "extra": [1]})");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        run.out,
        R"({"chairId":0,"tokenIndex":0,"action":"RollDice","authorization":"","clientId":"","tableId":"",)"
        R"("message":"","templateId":"","uniqueToken":"","tournamentId":"x"})"
        "\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(LudoWire, ParseKnowsEveryRecordType) {
    struct Case {
        const char* type;
        const char* input;
        const char* output;
        const char* absent;
    };
    const Case cases[] = {
        {"Response", R"({"timeStamp": 9223372036854775807, "extra": 1})",
         R"("timeStamp":9223372036854775807,)", "extra"},
        {"GamePlayRequest", R"({"chairId": 2})", R"({"chairId":2,"tokenIndex":0,)", "null"},
        {"LoginResponse", R"({"gender": "x", "sound": true})", R"("sound":true,"music":false)", "gender"},
        {"GameInfo_Response", R"({"mq": {"host": "h"}})", R"({"server":null,"mq":{"host":"h","amqpPort":0,)",
         "currencySymbol"},
        {"TransactionData", R"({})", R"({"paymentTransactionRefId":"","intentUrl":""})", "null"},
        {"Root", R"({"success": true})", R"({"success":true,"message":"","responsePacket":null})", "tableId"},
        {"Version_Data", R"({"version": "1.7"})", R"({"version":"1.7"})", "null"},
        {"AuthToken", R"({"accessToken": "t"})", R"({"accessToken":"t"})", "null"},
    };
    for (const Case& c : cases) {
        Outcome run = Start(std::string("parse ") + c.type, c.input);
        EXPECT_EQ(run.status, 0) << c.type << ": " << run.err;
        EXPECT_THAT(run.out, HasSubstr(c.output)) << c.type;
        EXPECT_THAT(run.out, ::testing::Not(HasSubstr(c.absent))) << c.type;
    }
}

TEST_F(LudoWire, ParseFailuresGoToStandardErrorWithStatusOne) {
    Outcome notJson = Start("parse Response", "{\"action\": ");
    EXPECT_EQ(notJson.status, 1);
    EXPECT_EQ(notJson.out, "");
    EXPECT_THAT(notJson.err,
                StartsWith("ludo-wire parse: cannot read RequestResponseModel::Response: invalid JSON"));

    Outcome mistyped = Start("parse Response", R"({"errorCode": "0"})");
    EXPECT_EQ(mistyped.status, 0);
    EXPECT_THAT(mistyped.out, StartsWith(R"({"errorCode":-2147483648,)"));
    EXPECT_THAT(mistyped.err, HasSubstr("warning: errorCode: expected an integer, got a string"));

    Outcome strict = Start("parse Response --strict", R"({"errorCode": "0"})");
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.out, "");

    Outcome unknown = Start("parse Chair", "{}");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.err, HasSubstr("Version_Data"));
}

TEST_F(LudoWire, GzipAndGunzipPipeBodies) {
    const std::string text = "{\"action\":\"TokenPlayed\",\"message\":\"\xe2\x82\xb9 5\"}";
    Outcome packed = Start("gzip", text);
    ASSERT_EQ(packed.status, 0) << packed.err;
    ludo::Gzip::Inflated inflated =
        ludo::Gzip::Inflate({reinterpret_cast<const std::uint8_t*>(packed.out.data()), packed.out.size()});
    ASSERT_TRUE(inflated.ok);
    EXPECT_EQ(inflated.data, text);

    Outcome unpacked = Start("gunzip", packed.out);
    EXPECT_EQ(unpacked.status, 0);
    EXPECT_EQ(unpacked.out, text);

    Outcome bad = Start("gunzip", text);
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_THAT(bad.err, HasSubstr("ludo-wire gunzip: not a gzip stream"));
}

TEST_F(LudoWire, HelpForTheProgramAndEachCommand) {
    Outcome top = Start("--help", "");
    EXPECT_EQ(top.status, 0);
    for (const char* name : {"parse", "gunzip", "gzip"}) {
        EXPECT_THAT(top.out, HasSubstr(std::string("  ") + name));
        Outcome help = Start(std::string(name) + " --help", "");
        EXPECT_EQ(help.status, 0) << name;
        EXPECT_THAT(help.out, StartsWith(std::string("usage: ludo-wire ") + name));
    }
    EXPECT_EQ(Start("", "").status, 2);
    EXPECT_EQ(Start("no-such-command", "").status, 2);
}

}  // namespace
