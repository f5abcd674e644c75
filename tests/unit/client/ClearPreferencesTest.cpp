/*
 * Runs the built client as a child process and checks that its stored preferences are gone after
 * each of two events. SetUp writes the preferences file, Start launches the client on that data
 * folder with a trace, and Cleared reads the file again from outside the process. The tests follow
 * the client through its trace lines and steer it with commands on its input, so each check waits
 * for the line that shows the client has come that far.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/FilePreferenceStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GameStack.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// The built client on a data folder whose key-value preferences hold a value, as a person's earlier run
// left them. Both ways in which the app must forget everything it stored there are run through the
// program: a forced package update found at the splash, and the server's "Unauthorised Access" at a
// table.
class ClearPreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(data);
        // The temporary stream closes at the end of the statement, so the text is on the disk
        // before the store reads it. Reading the value back proves that the store understands the
        // file; without that, Cleared could be true from the start and the tests would prove
        // nothing.
        std::ofstream(preferences) << R"({"lastTable":"table-9","sound":"off"})";
        ASSERT_EQ(ludo::FilePreferenceStore(preferences).GetString("lastTable"), "table-9");
    }
    std::unique_ptr<ludo::ChildProcess> Start(std::vector<std::string> args) {
        // The flags both tests share go behind the test's own. The data folder is the one SetUp
        // filled, so the client begins with those preferences.
        args.insert(args.end(), {"--headless", "--environment", "DevLocal", "--trace", trace.string(),
                                 "--data-dir", data.string()});
        return std::make_unique<ludo::ChildProcess>(
            ludo::ChildProcess::Options{.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client",
                                        .args = args,
                                        .input = {},
                                        .errors = folder.Path() / "errors.txt",
                                        .environment = {"SDL_AUDIODRIVER=dummy"}});
    }
    bool Cleared() const {
        // A new store is opened at each call, so that the answer comes from the file as the client
        // has left it by now. Both keys must be gone; losing just one does not count.
        ludo::FilePreferenceStore store(preferences);
        return !store.GetString("lastTable") && !store.GetString("sound");
    }

    // The order of these fields matters: each path is built from a field above it, and the folder,
    // declared first, is destroyed last.
    ludo::testing::TempFolder folder;
    std::filesystem::path data = folder.Path() / "data";
    std::filesystem::path preferences = data / ludo::FilePreferenceStore::kFileName;
    std::filesystem::path trace = folder.Path() / "trace.jsonl";
};

TEST_F(ClearPreferencesTest, ANewerPackageAtTheSplashClearsThem) {
    ludo::LocalHttpServer server;
    // The package version 99.0 in the answer is newer than the running client's, which is what
    // makes the splash stop for an update.
    server.Route("/api/v1/versions",
                 ludo::LocalHttpServer::Reply::Text(
                     200,
                     R"({"errorCode":0,"success":true,"message":"ok","responsePacket":{"versionCode":"1.0",)"
                     R"("apkVersionCode":"99.0","newApkUrl":"","newZipUrl":"","host":""}})",
                     "application/json"));
    auto client = Start({"--rest-host", server.Url(""), "--control"});
    ASSERT_TRUE(client->Started());
    ludo::testing::TraceReader lines(trace);
    ASSERT_TRUE(lines.WaitFor(
        [](const std::string& l) { return l.find("/api/v1/versions") != std::string::npos; }, 30s));
    // The update screen is the splash's last word: the client waits there until it is quit.
    for (int i = 0; i < 100 && !Cleared(); ++i) {
        // The trace line shows the request for the versions, not that the answer has been acted
        // on, so the file is polled, for about 10 s at the most.
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(Cleared());
    client->Write("quit\n");
    EXPECT_EQ(client->Wait(30s), 0);
}

TEST_F(ClearPreferencesTest, TheServersUnauthorisedAnswerClearsThemWhenThePlayerTakesItsAlert) {
    const auto replay = folder.Path() / "replay.jsonl";
    // The request line supplies the player and table to launch with, and the message, 0.98 s later
    // in the trace, is the refusal.
    std::ofstream(replay)
        << R"({"t":0.02,"kind":"request","body":{"action":"TableDetail","playerId":"p-me","tableId":"table-1"}})"
           "\n"
           R"({"t":1.0,"kind":"message","body":{"errorCode":0,"success":false,"timeStamp":1010,)"
           R"("message":"Unauthorised Access","action":"TableDetail","responsePacket":{"tableId":"table-1"}}})"
           "\n";
    auto client = Start({"--replay", replay.string(), "--control", "--exit-after", "60"});
    ASSERT_TRUE(client->Started());
    ludo::testing::TraceReader lines(trace);
    ASSERT_TRUE(lines.WaitFor(
        [](const std::string& l) { return l.find("Unauthorised Access") != std::string::npos; }, 30s));
    // This check comes after the refusal is in the trace and before the first tap, so it separates
    // clearing on arrival from clearing on the tap.
    EXPECT_FALSE(Cleared()) << "nothing is cleared before the player has read the alert";
    // The alert opens with its animation; its OK takes a tap once it is there.
    bool tapped = false;
    for (int i = 0; i < 40 && !tapped; ++i) {
        client->Write("tap alert_Obj/box/ok_btn\n");
        // Each tap command is answered by one trace line of kind "tap", and waiting for it keeps
        // commands and answers in step. An answer without "ok":true means that the button could
        // not be tapped yet, so the loop tries again, up to 40 times.
        auto tap = lines.WaitFor(
            [](const std::string& l) { return ludo::testing::TraceReader::KindOf(l) == "tap"; }, 10s);
        ASSERT_TRUE(tap);
        tapped = tap->find("\"ok\":true") != std::string::npos;
        if (!tapped) {
            std::this_thread::sleep_for(100ms);
        }
    }
    ASSERT_TRUE(tapped);
    // The preferences are looked at only after the lobby shows up in the trace, when the alert's
    // action has run.
    EXPECT_TRUE(lines.WaitFor(
        [](const std::string& l) { return l.find("\"name\":\"MainDashBoard\"") != std::string::npos; }, 30s))
        << "back in the lobby";
    EXPECT_TRUE(Cleared());
    client->Write("quit\n");
    EXPECT_EQ(client->Wait(30s), 0);
}

}  // namespace
