/*
 * Runs the built ludo-wire program through the shell and checks its exit status, standard output
 * and standard error for the commands that need no broker. Start is the common path: it writes the
 * input to a file, redirects all three streams to files and reads the results back into an
 * Outcome. LudoWireIntake adds a reader for the JSON lines of intake, and free functions build the
 * game messages, dice traces and board dumps fed to the program. Across the tests, status 1 stands
 * for input that was refused or found wrong, and status 2 for a command line that cannot be used.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Functions.h"
#include "platform/FairDice.h"
#include "platform/codec/Gzip.h"
#include "platform/codec/JsonRecordInfo.h"
#include "tests/support/FileText.h"
#include "wire/RequestResponseModel.h"

namespace {

using ludo::testing::FileText;

using ::testing::HasSubstr;
using ::testing::StartsWith;

// status stays -1 when the program did not exit by itself, for instance when a signal ended it.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built program on real files, the way an engineer pipes captured traffic through it.
class LudoWire : public ::testing::Test {
  protected:
    void SetUp() override {
        program_ = std::filesystem::path(LUDO_BINARY_DIR) / "tools" / "ludo-wire";
        // Without this check a missing build would show up as a shell error in each test instead
        // of as the path that is absent.
        ASSERT_TRUE(std::filesystem::exists(program_)) << program_;
        // The process id and the test name keep tests that run at the same time out of each
        // other's files.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("ludo-wire-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A file in the test's folder, for the program's arguments.
    std::string Write(const std::string& name, const std::string& content) {
        // The stream closes when the function returns, so the file is complete before the caller
        // can start the program with it.
        std::ofstream file(dir_ / name, std::ios::binary);
        file << content;
        return (dir_ / name).string();
    }

    // args reaches the shell as it is, so that one string can carry several arguments; callers
    // must put quotes around paths themselves. The files in, out and err are overwritten by the
    // next call, while the returned Outcome keeps its own copies.
    Outcome Start(const std::string& args, const std::string& input) {
        {
            // The inner block closes the stream, and so flushes it, before the program reads the
            // file.
            std::ofstream in(dir_ / "in", std::ios::binary);
            in << input;
        }
        // Appended piece by piece: a chain of operator+ trips a false -Wrestrict of GCC 12 in release builds.
        std::string command = "'";
        // The result has the form '<program>' args < '<dir>/in' > '<dir>/out' 2> '<dir>/err'. The
        // single quotes let paths contain spaces, but a path must not contain a single quote.
        for (const std::string& piece :
             {program_.string(), std::string("' "), args, std::string(" < '"), (dir_ / "in").string(),
              std::string("' > '"), (dir_ / "out").string(), std::string("' 2> '"), (dir_ / "err").string(),
              std::string("'")}) {
            command += piece;
        }
        Outcome run;
        // std::system returns a wait status, not the exit code, so the code has to be taken out
        // with the macros.
        int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = FileText::Read(dir_ / "out");
        run.err = FileText::Read(dir_ / "err");
        return run;
    }

    std::filesystem::path program_;
    std::filesystem::path dir_;
};

TEST_F(LudoWire, ParseWritesTheRecordAsTheClientWritesIt) {
    // Three things show in one run: the unknown member extra is dropped, members missing from the
    // input get their defaults, and the order is the record's own, which puts tournamentId last
    // although it came first.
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
        // Text that must not occur anywhere in the output.
        const char* absent;
    };
    // The timestamp is the largest 64-bit signed integer. Passing it through a double would round
    // it up to 9223372036854775808, so the exact digits prove that it is kept as an integer. In
    // the last case the token is absent because parse blanks credentials by default.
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
        {"AuthToken", R"({"accessToken": "t"})", R"({"accessToken":""})", R"("t")"},
    };
    for (const Case& c : cases) {
        Outcome run = Start(std::string("parse ") + c.type, c.input);
        EXPECT_EQ(run.status, 0) << c.type << ": " << run.err;
        EXPECT_THAT(run.out, HasSubstr(c.output)) << c.type;
        EXPECT_THAT(run.out, ::testing::Not(HasSubstr(c.absent))) << c.type;
    }
}

// What the command writes goes into bug reports: credentials come out blank unless asked for.
TEST_F(LudoWire, ParseBlanksCredentialsUnlessAskedToShowThem) {
    struct Case {
        const char* type;
        const char* input;
        // The credential values in the input; each must vanish from the default output and appear
        // with --show-secrets.
        std::vector<std::string> secrets;
        // The whole of standard error, naming each blanked member by its path in the order of the
        // record.
        const char* note;
    };
    const Case cases[] = {
        {"GameInfo_Response",
         R"({"mq": {"userName": "player", "password": "broker-pass"}, "authorization": {"accessToken": "tok-1"},)"
         R"( "playerId": "p-1"})",
         {"broker-pass", "tok-1"},
         "ludo-wire parse: blanked mq.password, authorization.accessToken (--show-secrets writes them)\n"},
        {"GamePlayRequest",
         R"({"action": "RollDice", "authorization": "tok-2"})",
         {"tok-2"},
         "ludo-wire parse: blanked authorization (--show-secrets writes them)\n"},
        {"LoginResponse",
         R"({"userName": "u", "authToken": {"accessToken": "tok-3"}})",
         {"tok-3"},
         "ludo-wire parse: blanked authToken.accessToken (--show-secrets writes them)\n"},
        {"AuthToken",
         R"({"accessToken": "tok-4"})",
         {"tok-4"},
         "ludo-wire parse: blanked accessToken (--show-secrets writes them)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Outcome blank = Start(std::string("parse ") + c.type, c.input);
        EXPECT_EQ(blank.status, 0) << blank.err;
        EXPECT_EQ(blank.err, c.note);
        // The same input again with the secrets written. With nothing blanked there must be no
        // note either.
        Outcome shown = Start(std::string("parse --show-secrets ") + c.type, c.input);
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_EQ(shown.err, "");
        // Apart from the blanks, the record is the one written with its secrets.
        std::string expected = shown.out;
        // Turns the full output into the blanked one. For tok-2 the quoted text is 5 + 2 = 7
        // characters long and is replaced by an empty pair of quotes. Finding the secret first
        // also proves that --show-secrets really wrote it.
        for (const std::string& secret : c.secrets) {
            EXPECT_THAT(blank.out, ::testing::Not(HasSubstr(secret)));
            const auto at = expected.find("\"" + secret + "\"");
            ASSERT_NE(at, std::string::npos) << secret;
            expected.replace(at, secret.size() + 2, "\"\"");
        }
        EXPECT_EQ(blank.out, expected);
    }
    // Without a record type the command answers with its usage, which has to mention the option.
    EXPECT_THAT(Start("parse", "").err, HasSubstr("[--show-secrets]"));
}

TEST_F(LudoWire, ParseFailuresGoToStandardErrorWithStatusOne) {
    Outcome notJson = Start("parse Response", "{\"action\": ");
    EXPECT_EQ(notJson.status, 1);
    EXPECT_EQ(notJson.out, "");
    EXPECT_THAT(notJson.err,
                StartsWith("ludo-wire parse: cannot read RequestResponseModel::Response: invalid JSON"));

    // A string is not converted to a number, even when it holds digits. The field comes out as the
    // smallest 32-bit integer instead of 0, and the run still succeeds with a warning.
    Outcome mistyped = Start("parse Response", R"({"errorCode": "0"})");
    EXPECT_EQ(mistyped.status, 0);
    EXPECT_THAT(mistyped.out, StartsWith(R"({"errorCode":-2147483648,)"));
    EXPECT_THAT(mistyped.err, HasSubstr("warning: errorCode: expected an integer, got a string"));

    // With --strict the mismatch that was just a warning above becomes a failure, and no half-read
    // record is written.
    Outcome strict = Start("parse Response --strict", R"({"errorCode": "0"})");
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.out, "");

    // An unknown type is a usage error, and the message lists the types that exist; Version_Data
    // stands for that list here.
    Outcome unknown = Start("parse Chair", "{}");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.err, HasSubstr("Version_Data"));
}

TEST_F(LudoWire, GzipAndGunzipPipeBodies) {
    const std::string text = "{\"action\":\"TokenPlayed\",\"message\":\"\xe2\x82\xb9 5\"}";
    // The output is inflated with the Gzip class in this process, so the gzip command is not
    // judged by its own counterpart alone.
    Outcome packed = Start("gzip", text);
    ASSERT_EQ(packed.status, 0) << packed.err;
    ludo::Gzip::Inflated inflated =
        ludo::Gzip::Inflate({reinterpret_cast<const std::uint8_t*>(packed.out.data()), packed.out.size()});
    ASSERT_TRUE(inflated.ok);
    EXPECT_EQ(inflated.data, text);

    // The compressed bytes may include zeros. They survive because the string carries its length
    // and the input file is written in binary mode.
    Outcome unpacked = Start("gunzip", packed.out);
    EXPECT_EQ(unpacked.status, 0);
    EXPECT_EQ(unpacked.out, text);

    // The uncompressed text serves as the bad input: the failure must leave standard output empty.
    Outcome bad = Start("gunzip", text);
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_THAT(bad.err, HasSubstr("ludo-wire gunzip: not a gzip stream"));
}

TEST_F(LudoWire, HelpForTheProgramAndEachCommand) {
    Outcome top = Start("--help", "");
    EXPECT_EQ(top.status, 0);
    for (const char* name : {"parse", "gunzip", "gzip", "listen", "send", "intake", "verify-dice"}) {
        // The two leading spaces tie the match to an indented entry in the command list, not to a
        // mention inside a sentence.
        EXPECT_THAT(top.out, HasSubstr(std::string("  ") + name));
        Outcome help = Start(std::string(name) + " --help", "");
        EXPECT_EQ(help.status, 0) << name;
        EXPECT_THAT(help.out, StartsWith(std::string("usage: ludo-wire ") + name));
    }
    // Asking for help is a success, but giving no command or an unknown one is a usage error.
    EXPECT_EQ(Start("", "").status, 2);
    EXPECT_EQ(Start("no-such-command", "").status, 2);
}

// One line of "ludo-wire intake", read with the client's own reader: the requests and the state must
// be the records the client writes.
struct IntakeLine {
    // The number of the input line, counted from 1. Empty lines count too, though they get no
    // report of their own.
    std::int32_t line = 0;
    // What became of the line; the tests expect accepted, dropped, ping or error.
    std::string result;
    // The requests the client would send after this line, in order.
    std::vector<std::shared_ptr<RequestResponseModel::GamePlayRequest>> requests;
    // The game state after the line. Intake leaves out lines that have none, so tests can use it
    // without a check.
    std::shared_ptr<RequestResponseModel::Response> state;

    // Pairs each member with its key in the JSON, so a key renamed in the program's output has to
    // be renamed here as well.
    static const ludo::JsonRecordInfo& JsonInfo() {
        using R = IntakeLine;
        static constexpr ludo::JsonField fields[] = {
            ludo::JsonField::Of<&R::line>("line"),
            ludo::JsonField::Of<&R::result>("result"),
            ludo::JsonField::Of<&R::requests>("requests"),
            ludo::JsonField::Of<&R::state>("state"),
        };
        static const ludo::JsonRecordInfo info = ludo::JsonRecordInfo::Of<R>("IntakeLine", fields);
        return info;
    }

    // "N result action,action".
    std::string Summary() const {
        std::string text = std::to_string(line) + " " + result;
        for (std::size_t i = 0; i < requests.size(); ++i) {
            text += (i == 0 ? " " : ",") + requests[i]->action;
        }
        return text;
    }
    // Keeps the order of the list, since that order is what the rotation test looks at. The state
    // must hold a table model, because the pointers are followed unchecked.
    std::vector<std::int32_t> ChairIndexes() const {
        std::vector<std::int32_t> indexes;
        for (const auto& chair : state->responsePacket->tableModel->chairs) {
            indexes.push_back(chair->index);
        }
        return indexes;
    }
};

// The launch record used unless a test passes its own. Its tableId matches the one Message writes,
// p-me is the player the chairs are rotated to, and the access token must not turn up in the
// requests.
constexpr const char* kLaunch =
    R"({"tableId": "table-1", "templateId": "tpl-1", "playerId": "p-me", "clientId": "client-1",)"
    R"( "secretKey": "s", "authorization": {"accessToken": "token-xyz"}})";

// table is the inside of the tableModel object without its braces, such as a chairs list from
// Chairs; left empty, it gives an empty object. Nothing is escaped, so the arguments must already
// be valid JSON text.
std::string Message(const std::string& action, std::int64_t stamp, const std::string& table = "") {
    return R"({"success":true,"errorCode":0,"timeStamp":)" + std::to_string(stamp) + R"(,"action":")" +
           action + R"(","responsePacket":{"tableId":"table-1","tableModel":{)" + table + "}}}";
}

// Builds four chairs with indexes 0 to 3 as a fragment for Message. The player me sits on chair 2,
// the others are p-0, p-1 and p-3, and score1 goes to chair 1 while the rest have 0.
std::string Chairs(const std::string& me, std::int32_t score1) {
    std::string list = R"("chairs":[)";
    for (int index = 0; index < 4; ++index) {
        list += std::string(index == 0 ? "" : ",") + R"({"index":)" + std::to_string(index) +
                R"(,"countScore":)" + std::to_string(index == 1 ? score1 : 0) +
                R"(,"playerModel":{"playerId":")" + (index == 2 ? me : "p-" + std::to_string(index)) +
                R"("}})";
    }
    return list + "]";
}

class LudoWireIntake : public LudoWire {
  protected:
    // Runs intake on the input and returns its report lines. Each must parse without a single
    // issue. The checks are EXPECT because a fatal assertion cannot be used in a function that
    // returns a value; a line that cannot be read is therefore reported and left out.
    std::vector<IntakeLine> Intake(const std::string& input, const std::string& launch = kLaunch) {
        Outcome run = Start("intake --launch '" + Write("launch.json", launch) + "'", input);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::vector<IntakeLine> lines;
        std::istringstream out(run.out);
        for (std::string text; std::getline(out, text);) {
            ludo::JsonReadStatus status;
            auto line = TzCommon::Functions::ToObj_FromJson<IntakeLine>(text, &status);
            EXPECT_TRUE(line && line->state && status.issues.empty()) << text;
            if (line && line->state) {
                lines.push_back(*line);
            }
        }
        return lines;
    }
};

TEST_F(LudoWireIntake, EachLineReportsWhatTheIntakeMadeOfIt) {
    struct Case {
        const char* name;
        std::vector<std::string> input;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"stale stamps are dropped",
         {Message("SeatLeaved", 100), Message("SeatLeaved", 90), Message("SeatLeaved", 110)},
         {"1 accepted", "2 dropped", "3 accepted"}},
        // The ping's stamp is above the next message's and must not have moved the ordering.
        {"a ping is answered on its own line",
         {Message("SeatLeaved", 100), R"({"action":"Ping","timeStamp":500})", Message("SeatLeaved", 110)},
         {"1 accepted", "2 ping Pong", "3 accepted"}},
        {"a bad line ends nothing and asks for the table once, after the batch",
         {Message("SeatLeaved", 100), "{not json", Message("SeatLeaved", 110), Message("SeatLeaved", 120)},
         {"1 accepted", "2 error", "3 accepted", "4 accepted TableDetail"}},
        {"the score check's delayed request lands on the last line",
         {Message("TableDetail", 100, Chairs("p-me", 0)), Message("DiceTurn", 110, Chairs("p-me", 7)),
          Message("SeatLeaved", 120)},
         {"1 accepted", "2 accepted", "3 accepted TableDetail"}},
        // With the dispatcher the "LeaveTable" would have left the table and silenced the pong.
        {"batches are split by empty lines and nothing is dispatched",
         {Message("LeaveTable", 100), "", R"({"action":"Ping","timeStamp":0})"},
         {"1 accepted", "3 ping Pong"}},
        {"a text too short to queue is dropped without a resynchronisation",
         {"[1,2]", Message("SeatLeaved", 100)},
         {"1 dropped", "2 accepted"}},
    };
    for (const Case& c : cases) {
        std::string input;
        for (const std::string& line : c.input) {
            input += line + "\n";
        }
        std::vector<std::string> summaries;
        for (const IntakeLine& line : Intake(input)) {
            summaries.push_back(line.Summary());
        }
        // Comparing the whole lists also catches a line that is reported twice or not at all.
        EXPECT_EQ(summaries, c.expected) << c.name;
    }
}

TEST_F(LudoWireIntake, StateFollowsEveryLineAndRequestsCarryNoToken) {
    auto lines = Intake(Message("SeatLeaved", 100, R"("tableStatus":"A")") + "\n" +
                        Message("SeatLeaved", 90, R"("tableStatus":"B")") + "\n" +
                        R"({"action":"Ping","timeStamp":5})" + "\n");
    ASSERT_EQ(lines.size(), 3u);
    for (const IntakeLine& line : lines) {
        EXPECT_EQ(line.state->timeStamp, 100) << line.line;
        EXPECT_EQ(line.state->responsePacket->tableModel->tableStatus, "A") << line.line;
    }
    ASSERT_EQ(lines[2].requests.size(), 1u);
    // The ids come from the launch record. Its access token is left out, although the record holds
    // one.
    const auto& pong = *lines[2].requests[0];
    EXPECT_EQ(pong.templateId, "tpl-1");
    EXPECT_EQ(pong.clientId, "client-1");
    EXPECT_EQ(pong.authorization, "");
}

TEST_F(LudoWireIntake, ChairsAreRotatedToTheLaunchedPlayer) {
    struct Case {
        const char* player;
        std::vector<std::int32_t> indexes;
    };
    // With p-me on chair 2 the list starts there and wraps around: 2, 3, 0, 1. In the second case
    // chair 2 belongs to p-nobody, so the launched player has no chair and the order stays as
    // sent.
    const Case cases[] = {{"p-me", {2, 3, 0, 1}}, {"p-nobody", {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        auto lines = Intake(Message("TableDetail", 100, Chairs(c.player, 0)) + "\n");
        ASSERT_EQ(lines.size(), 1u) << c.player;
        EXPECT_EQ(lines[0].ChairIndexes(), c.indexes) << c.player;
    }
}

TEST_F(LudoWireIntake, ALaunchRecordItCannotUseIsAnError) {
    struct Case {
        const char* file;
        const char* content;  // null: no such file
        const char* err;
    };
    // The last case is valid JSON but not an object, so being readable is not enough for a launch
    // record.
    const Case cases[] = {
        {"missing.json", nullptr, "ludo-wire intake: cannot read "},
        {"not-json.json", R"({"tableId": )", "not-json.json is not a launch record"},
        {"array.json", "[1]", "array.json is not a launch record"},
    };
    for (const Case& c : cases) {
        // With null content the path is passed on without creating the file.
        const std::string path = c.content != nullptr ? Write(c.file, c.content) : (dir_ / c.file).string();
        Outcome run = Start("intake --launch '" + path + "'", Message("SeatLeaved", 100) + "\n");
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_THAT(run.err, HasSubstr(c.err)) << c.file;
        // The input line is a good one, so empty output shows that nothing is processed without a
        // usable launch record.
        EXPECT_EQ(run.out, "") << c.file;
    }
    // Leaving the option out is a usage error with status 2, unlike a file that cannot be used,
    // which gives 1.
    Outcome bare = Start("intake", "");
    EXPECT_EQ(bare.status, 2);
    EXPECT_THAT(bare.err, HasSubstr("ludo-wire intake: --launch FILE is required"));
}

}  // namespace

namespace {

// Game messages as the reference server writes them for the dice check: its extra members beside the
// records the client reads.
std::string GameStartLine(const std::string& table, const std::string& commitment, const std::string& mode,
                          int limit, const std::string& chairs = "[]") {
    // The commitment stands beside responsePacket, not inside it. mode goes into the member limit
    // and the number into limitValue. chairs is JSON text, and the line ends with a newline so
    // that lines can be joined into a trace.
    return R"({"action":"GameStart","diceCommitment":")" + commitment + R"(","responsePacket":{"tableId":")" +
           table + R"(","tableModel":{"tableConfig":{"limit":")" + mode + R"(","limitValue":)" +
           std::to_string(limit) + R"(},"chairs":)" + chairs + "}}}\n";
}

// number and chair are written at the top level, while the value of the die sits in the table
// model. Rolls are numbered from 1 per table, across all its chairs.
std::string DiceRolledLine(const std::string& table, int number, int chair, int value) {
    return std::string(R"({"action":"DiceRolled","rollNumber":)") + std::to_string(number) +
           R"(,"rollChairId":)" + std::to_string(chair) + R"(,"responsePacket":{"tableId":")" + table +
           R"(","tableModel":{"diceNumber":)" + std::to_string(value) + "}}}\n";
}

// Reveals the seed at the end of a game, which is what makes its rolls checkable against the
// commitment.
std::string ResultLine(const std::string& table, const std::string& seed) {
    return R"({"action":"Result","diceSeed":")" + seed + R"(","responsePacket":{"tableId":")" + table +
           "\"}}\n";
}

}  // namespace

TEST_F(LudoWire, VerifyDiceRecomputesEveryRollFromTheRevealedSeed) {
    // The seed is new in each run, so no expected value can be written down; rolls and wrong rolls
    // alike are derived from it.
    ludo::FairDice::Seed seed{};
    ASSERT_TRUE(ludo::FairDice::RandomSeed(seed));
    std::string hex = ludo::FairDice::ToHex(seed);
    std::string commitment = ludo::FairDice::Commitment(seed);
    // Both games share one seed but have different table ids, and the id is part of what a
    // FairDice is built from. The trace must therefore use the same ids, T1 and T2.
    ludo::FairDice classic(seed, "T1");
    ludo::FairDice strategy(seed, "T2");
    // Three dice each for chairs 0 and 2, matching the limit of 3 in the GameStart line and the
    // six rolls written for T2 below.
    auto list0 = strategy.StrategyDice(3, 0);
    auto list2 = strategy.StrategyDice(3, 2);
    // Writes the numbers as a JSON array: 4, 1 and 6 become [4,1,6], and an empty list becomes [].
    auto json = [](const std::vector<int>& v) {
        std::string text = "[";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i > 0) {
                text += ',';
            }
            text += std::to_string(v[i]);
        }
        return text + "]";
    };
    std::string chairs = R"([{"index":0,"preDefinedStrategyDiceMoves":)" + json(list0) +
                         R"(},{"index":2,"preDefinedStrategyDiceMoves":)" + json(list2) + "}]";
    // One trace holds two games at once plus a line that is not JSON. The program has to skip that
    // line and keep the tables apart by their ids.
    std::string fair = GameStartLine("T1", commitment, "NoLimit", 0) + "a line that is no message\n" +
                       GameStartLine("T2", commitment, "StrategyMode", 3, chairs);
    // The chairs take turns, 0 on odd rolls and 2 on even ones, but the value depends on the roll
    // number alone.
    for (int n = 1; n <= 4; ++n) {
        fair += DiceRolledLine("T1", n, n % 2 == 0 ? 2 : 0, classic.Roll(n));
    }
    for (int n = 1; n <= 6; ++n) {
        int chair = n % 2 == 1 ? 0 : 2;
        // Each chair works through its own list. Roll 1 takes list0[0], roll 2 takes list2[0], and
        // rolls 5 and 6 take index 2, since (5 - 1) / 2 and (6 - 1) / 2 are both 2.
        fair += DiceRolledLine("T2", n, chair, (chair == 0 ? list0 : list2)[(n - 1) / 2]);
    }
    fair += ResultLine("T1", hex) + ResultLine("T2", hex);
    Outcome ok = Start("verify-dice " + Write("fair", fair), "");
    EXPECT_EQ(ok.status, 0) << ok.out << ok.err;
    EXPECT_THAT(ok.out, HasSubstr("table T1: 4 rolls checked, the seed matches its commitment: fair"));
    EXPECT_THAT(ok.out, HasSubstr("table T2: 6 rolls checked"));

    struct Case {
        const char* what;
        std::string trace;
        std::string says;
    };
    ludo::FairDice::Seed other{};
    ASSERT_TRUE(ludo::FairDice::RandomSeed(other));
    // Gives a valid face that differs from the true one: 3 becomes 4, and 6 wraps around to 1. The
    // trace is then wrong by its value, not by its form.
    int wrong = classic.Roll(2) % 6 + 1;
    // Each trace spoils one thing and keeps the rest correct, so the message can be traced to that
    // cause. The last one is not contradictory, merely unfinished, and must still not pass as
    // fair.
    const Case broken[] = {
        {"a roll the seed does not give",
         GameStartLine("T1", commitment, "NoLimit", 0) + DiceRolledLine("T1", 1, 0, classic.Roll(1)) +
             DiceRolledLine("T1", 2, 2, wrong) + ResultLine("T1", hex),
         "BROKEN: roll 2 was " + std::to_string(wrong)},
        {"a seed that is not the committed one",
         GameStartLine("T1", commitment, "NoLimit", 0) + ResultLine("T1", ludo::FairDice::ToHex(other)),
         "BROKEN: the revealed seed does not match the commitment"},
        {"strategy dice out of their announced order",
         GameStartLine("T2", commitment, "StrategyMode", 3, chairs) +
             DiceRolledLine("T2", 1, 2, list2[0] % 6 + 1) + ResultLine("T2", hex),
         "BROKEN"},
        {"a game without its end", GameStartLine("T1", commitment, "NoLimit", 0), "no revealed seed"},
    };
    for (const Case& c : broken) {
        Outcome bad = Start("verify-dice " + Write("broken", c.trace), "");
        EXPECT_EQ(bad.status, 1) << c.what;
        EXPECT_THAT(bad.out, HasSubstr(c.says)) << c.what;
    }
    // A trace without any game is a failed check, while a missing file argument is a usage error.
    EXPECT_EQ(Start("verify-dice " + Write("empty", "\n"), "").status, 1);
    EXPECT_EQ(Start("verify-dice", "").status, 2);
}

TEST_F(LudoWire, VerifyDiceReadsTheClientsOwnTraceAndRefusesOneWithAnAlteredRoll) {
    ludo::FairDice::Seed seed{};
    ASSERT_TRUE(ludo::FairDice::RandomSeed(seed));
    ludo::FairDice dice(seed, "T1");
    // The client writes each accepted message as the body of a "message" line, among lines of its own.
    auto traced = [](const std::string& message, double t) {
        // message must end with a newline. It is cut off so that the message can sit inside the
        // outer object, which then gets its own closing brace and newline.
        return R"({"t":)" + std::to_string(t) + R"(,"kind":"message","body":)" +
               message.substr(0, message.size() - 1) + "}\n";
    };
    // Builds a full game of five rolls. Rolls count from 1, so an alteredRoll of 0 leaves the game
    // fair, and 3 changes the third roll alone.
    auto trace = [&](int alteredRoll) {
        std::string text = R"({"t":0.1,"kind":"scene","event":"loaded","name":"GamePlayScene"})"
                           "\n" +
                           traced(GameStartLine("T1", ludo::FairDice::Commitment(seed), "NoLimit", 0), 0.2);
        for (int n = 1; n <= 5; ++n) {
            const int value = n == alteredRoll ? dice.Roll(n) % 6 + 1 : dice.Roll(n);
            // A request also has an action but is no message of the server. Such lines must not
            // count as rolls, which the total of 5 below confirms.
            text += R"({"t":1,"kind":"request","body":{"action":"RollDice"}})"
                    "\n" +
                    traced(DiceRolledLine("T1", n, 0, value), n);
        }
        return text + traced(ResultLine("T1", ludo::FairDice::ToHex(seed)), 9) +
               R"({"t":10,"kind":"exit","code":0})"
               "\n";
    };
    Outcome fair = Start("verify-dice " + Write("client-fair", trace(0)), "");
    EXPECT_EQ(fair.status, 0) << fair.out << fair.err;
    EXPECT_THAT(fair.out, HasSubstr("table T1: 5 rolls checked, the seed matches its commitment: fair"));
    Outcome altered = Start("verify-dice " + Write("client-altered", trace(3)), "");
    EXPECT_EQ(altered.status, 1);
    // Roll is asked for roll 3 again here. The test relies on it giving the same value for the
    // same number on each call.
    EXPECT_THAT(altered.out, HasSubstr("BROKEN: roll 3 was " + std::to_string(dice.Roll(3) % 6 + 1)));
}

namespace {

// A table where the launched player "p-me" sits on chair 2 and chair 0 plays against him: the board puts
// chair 2 on seat 0 and chair 0 on seat 2.
std::string BoardMessageLine(const std::string& theirs) {
    // Filler for the two chairs between the players: nobody sits there and the token list is
    // empty.
    const std::string none =
        R"({"index":1,"playerStatus":"None","playerModel":{"playerId":""},"tokenList":[]})";
    // theirs is the token list of chair 0. The launched player's own tokens are fixed: token 0 at
    // position 0 and the other three at -1, in the yard.
    return R"({"t":1,"kind":"message","body":{"action":"TokenPlayed","responsePacket":{"tableModel":{"chairs":[)"
           R"({"index":0,"playerStatus":"DiceTurn","playerModel":{"playerId":"p-0"},"tokenList":)" +
           theirs + "}," + none +
           R"(,{"index":2,"playerStatus":"TokenPlayed","playerModel":{"playerId":"p-me"},"tokenList":[)"
           R"({"tokenIndex":0,"tokenPosition":0},{"tokenIndex":1,"tokenPosition":-1},)"
           R"({"tokenIndex":2,"tokenPosition":-1},{"tokenIndex":3,"tokenPosition":-1}]},)" +
           none + "]}}}}\n";
}

// `hidden` names the one token that does not show, or is "*" for all of them.
std::string BoardDumpLine(const std::vector<std::pair<std::string, std::string>>& tokens,
                          const std::string& hidden = "") {
    std::string objects;
    // Each pair is a token and the object it hangs under. Seat0Token0 on Ring0 gives the path
    // GamePlayScene/Board/Ring0/Seat0Token0, so the last part names the token and the one before
    // it the place.
    for (const auto& [name, parent] : tokens) {
        objects += std::string(objects.empty() ? "" : ",") + R"({"path":"GamePlayScene/Board/)" + parent +
                   "/" + name + R"(","active":)" + (hidden == "*" || hidden == name ? "false" : "true") +
                   R"(,"x":0,"y":0})";
    }
    return R"({"t":2,"kind":"dump","objects":[)" + objects + "]}\n";
}

}  // namespace

TEST_F(LudoWire, BoardComparesTheLastDumpWithTheServersTokens) {
    // The four positions cover the kinds of place a token can be drawn in: -1 in the yard, 5 on
    // the ring, 51 on the home stretch and 56 at the finish.
    const std::string theirs = R"([{"tokenIndex":0,"tokenPosition":-1},{"tokenIndex":1,"tokenPosition":5},)"
                               R"({"tokenIndex":2,"tokenPosition":51},{"tokenIndex":3,"tokenPosition":56}])";
    // Where the tokens belong on the board. The launched player's tokens are named Seat0 and those
    // of chair 0 are named Seat2. Position 0 of seat 0 is Ring0, while position 5 of seat 2 is
    // Ring31, so that seat counts from Ring26. In the yard each token has the spot with its own
    // number.
    const std::vector<std::pair<std::string, std::string>> drawn = {
        {"Seat0Token0", "Ring0"},
        {"Seat0Token1", "Seat0Yard/final_Path1"},
        {"Seat0Token2", "Seat0Yard/final_Path2"},
        {"Seat0Token3", "Seat0Yard/final_Path3"},
        {"Seat2Token0", "Seat2Yard/final_Path0"},
        {"Seat2Token1", "Ring31"},
        {"Seat2Token2", "Seat2Home51"},
        {"Seat2Token3", "Seat2Finish"},
    };
    const std::string launch = Write("launch.json", kLaunch);
    // Returns a copy of the correct board with one token moved to another parent. name must be one
    // of those in drawn, or the copy comes back unchanged.
    auto with = [&](const std::string& name, const std::string& parent) {
        auto tokens = drawn;
        for (auto& token : tokens) {
            if (token.first == name) {
                token.second = parent;
            }
        }
        return tokens;
    };
    struct Case {
        const char* what;
        std::string trace;
        int status;
        std::string says;
    };
    // The order of lines in a trace matters. A wrong dump followed by a right one passes, and a
    // message after the dump, here with no tokens for the opponent, is left out of the comparison.
    // One hidden token is an error, but all eight hidden mean the board was put away, which
    // passes. A trace without a dump cannot be judged and fails.
    const Case cases[] = {
        {"every token on its spot", BoardMessageLine(theirs) + BoardDumpLine(drawn), 0, "matches: 8 tokens"},
        {"only the last dump counts",
         BoardMessageLine(theirs) + BoardDumpLine(with("Seat0Token0", "Ring1")) + BoardDumpLine(drawn), 0,
         "matches"},
        {"a message after the dump is not yet drawn",
         BoardMessageLine(theirs) + BoardDumpLine(drawn) + BoardMessageLine("[]"), 0, "matches"},
        {"a token one square short", BoardMessageLine(theirs) + BoardDumpLine(with("Seat2Token1", "Ring30")),
         1, "Seat2Token1 hangs under Ring30; the server has it at 5 (Ring31)"},
        {"a token on its way", BoardMessageLine(theirs) + BoardDumpLine(with("Seat2Token3", "Front")), 1,
         "Seat2Token3 hangs under Front"},
        {"a yard token in another's spot",
         BoardMessageLine(theirs) + BoardDumpLine(with("Seat0Token1", "Seat0Yard/final_Path2")), 1,
         "Seat0Token1"},
        {"a hidden token", BoardMessageLine(theirs) + BoardDumpLine(drawn, "Seat2Token1"), 1,
         "Seat2Token1 is hidden"},
        {"the board put away after the game", BoardMessageLine(theirs) + BoardDumpLine(drawn, "*"), 0,
         "the board is put away"},
        {"no dump", BoardMessageLine(theirs), 1, "no dump"},
    };
    // The trace file is rewritten for each case, while the launch record is shared.
    for (const Case& c : cases) {
        Outcome run = Start("board --launch '" + launch + "' '" + Write("trace", c.trace) + "'", "");
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.out << run.err;
        EXPECT_THAT(run.out, HasSubstr(c.says)) << c.what;
    }
    // The trace file is a required argument, so leaving it out is a usage error.
    EXPECT_EQ(Start("board --launch '" + launch + "'", "").status, 2);
}
