/*
 * Tests how finished games are kept on disk. GameRecorder takes the messages of a game with their
 * arrival times and stores a journal when the result comes; HandHistory keeps those journals as
 * .jsonl files in a folder, lists them newest first and turns an id into a path. Each test works
 * in its own temporary folder and reads the results back through a fresh HandHistory or straight
 * from the files, so it checks what was written and not what is held in memory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "protocol/GameRecorder.h"
#include "protocol/HandHistory.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using ludo::testing::FileText;
using ludo::testing::TempFolder;
using ::testing::HasSubstr;

// The time stamp is the same in every message, so the times in a journal can come only from the
// seconds passed to Take().
std::string Message(const std::string& action, const std::string& table = "T1") {
    return R"({"action":")" + action + R"(","timeStamp":1,"responsePacket":{"tableId":")" + table + R"("}})";
}

TEST(HandHistory, KeepsTheNewestFiftyGamesWholeAndNamesOnlyItsOwnFiles) {
    TempFolder temp;
    HandHistory history(temp.Path() / "history");
    // With 50 games kept, storing 53 must push out the three oldest, T1 to T3, which leaves T53 at
    // the front and T4 at the back.
    for (int i = 1; i <= 53; ++i) {
        HandHistory::Game game;
        game.endedAt = 1000 + i;
        game.tableId = "T" + std::to_string(i);
        ASSERT_TRUE(history.Store(game, "{\"t\":0,\"kind\":\"message\",\"body\":{}}\n"));
    }
    // A file of another make and a half-written one are no games.
    std::ofstream(temp.Path() / "history" / "notes.jsonl") << "{\"kind\":\"game\"}\n";
    // The name has the shape of a game id with a number above all those stored, so it would head
    // the list if the content were not checked. The file before it is the reverse case: readable
    // content under a foreign name.
    std::ofstream(temp.Path() / "history" / "g0000000000009999.jsonl") << "not json\n";
    const auto games = history.List();
    ASSERT_EQ(games.size(), HandHistory::kKept);
    EXPECT_EQ(games.front().tableId, "T53");
    EXPECT_EQ(games.back().tableId, "T4");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(temp.Path() / "history")) {
        files += entry.path().extension() == ".jsonl" ? 1 : 0;
        EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
    }
    // The 50 games kept plus the two stray files: clearing out old games must leave files alone
    // that are not its own.
    EXPECT_EQ(files, 52);
    // Other users of the machine must not be able to read a stored game.
    EXPECT_EQ((fs::status(history.FileOf(games[0].id)).permissions() & fs::perms::others_read),
              fs::perms::none);
    // The page hands ids back: nothing but an id of the history names a file.
    for (const char* id : {"../history/g1", "g0000000000001053/../x", "", "G0000000000001053", "notes"}) {
        // An empty path is the refusal. The ids tried cover climbing out of the folder, a valid
        // start with a path behind it, the empty id, a capital G, and the stray file's name.
        EXPECT_TRUE(history.FileOf(id).empty()) << id;
    }
    EXPECT_THAT(history.ListJson(), HasSubstr(R"("tableId":"T53")"));
}

TEST(GameRecorder, StoresEachGameOnceAtItsResultAndBeginsAnewAfterIt) {
    TempFolder temp;
    GameRecorder recorder;
    recorder.historyFolder = temp.Path() / "history";
    RequestResponseModel::Response state;
    state.responsePacket->tableId = "T1";
    // The first message sets the zero of the journal's clock: 10.0 becomes t 0.000, and the result
    // at 11.25 becomes t 1.250.
    recorder.Take("TableDetail", Message("TableDetail"), 10.0, state);
    recorder.Take("TokenPlayed", Message("TokenPlayed"), 10.5, state);
    recorder.Take("Result", Message("Result"), 11.25, state);
    // The same result again, alone or after the table detail a reconnect asks for, is not a second game.
    recorder.Take("Result", Message("Result"), 12.0, state);
    recorder.Take("TableDetail", Message("TableDetail"), 13.0, state);
    recorder.Take("Result", Message("Result"), 13.5, state);
    auto games = HandHistory(recorder.historyFolder).List();
    ASSERT_EQ(games.size(), 1u);
    // Only the TokenPlayed message counts as a move; the table detail and the result do not.
    EXPECT_EQ(games[0].moves, 1);
    const std::string first = FileText::Read(HandHistory(recorder.historyFolder).FileOf(games[0].id));
    EXPECT_THAT(first, HasSubstr(R"({"t":0.000,"kind":"message","body":{"action":"TableDetail")"));
    EXPECT_THAT(first, HasSubstr(R"({"t":1.250,"kind":"message","body":{"action":"Result")"));

    // The next table's game is a journal of its own.
    state.responsePacket->tableId = "T2";
    // Another table id lifts the guard against repeated results, and the game is recorded though
    // it opens with GameStart instead of a table detail.
    recorder.Take("GameStart", Message("GameStart", "T2"), 20.0, state);
    recorder.Take("Result", Message("Result", "T2"), 21.0, state);
    games = HandHistory(recorder.historyFolder).List();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].tableId, "T2");
    // Move counting starts again at zero: the move of the first game is not carried over.
    EXPECT_EQ(games[0].moves, 0);
    EXPECT_EQ(recorder.LastStored(), games[0].id);
}

TEST(GameRecorder, AJournalStopsAtItsBoundAndAMessageTextKeepsItsLine) {
    TempFolder temp;
    GameRecorder recorder;
    recorder.historyFolder = temp.Path() / "history";
    RequestResponseModel::Response state;
    recorder.Take("GameStart", Message("GameStart"), 0, state);
    // Each text is a little over one megabyte, so the ten sent below come to more than ten and
    // must run into the journal's bound.
    const std::string big = R"({"action":"ChatMessage","message":")" + std::string(1024 * 1024, 'x') + "\"}";
    for (int i = 0; i < 10; ++i) {
        recorder.Take("ChatMessage", big, i, state);
    }
    // The line break inside the JSON is deliberate: written as it is, it would split the record
    // over two lines.
    recorder.Take("Result", "{\"action\":\n\"Result\"}", 10, state);
    const auto games = HandHistory(recorder.historyFolder).List();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_TRUE(games[0].truncated);
    const auto file = HandHistory(recorder.historyFolder).FileOf(games[0].id);
    // The margin leaves room for what is still written after the bound is reached, such as the
    // closing result.
    EXPECT_LE(fs::file_size(file), GameRecorder::kMaxJournalBytes + 4096);
    // The result still closes the file, so that a replay reaches it.
    EXPECT_TRUE(FileText::Read(file).ends_with("\"body\":{\"action\": \"Result\"}}\n"));
    // Each line-break character becomes one space, so \r\n turns into two. The time is written
    // with three decimals, and the only line break left is the one that ends the record.
    EXPECT_EQ(GameRecorder::MessageLine(1.5, "{\"a\":\r\n1}"),
              "{\"t\":1.500,\"kind\":\"message\",\"body\":{\"a\":  1}}\n");
}

}  // namespace
