/*
 * Runs the built client up to its lobby and plays both the page and the device towards it through
 * control commands. The page's request comes first and the position second, so the answer has to
 * wait for the fix. Each step is seen in the trace as a call of a page script, and the whole trace
 * is searched at the end for the coordinates.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/GameStack.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using ludo::testing::TraceReader;

// The name is matched together with its quotes, so a longer name that contains it does not count.
bool IsScript(const std::string& line, const std::string& name) {
    return TraceReader::KindOf(line) == "script" &&
           line.find("\"name\":\"" + name + "\"") != std::string::npos;
}

// The program at the lobby: a page that asks for the location is answered through the root's location
// component once the device's service has a fix, and the position itself is never written to the trace.
TEST(ClientPageLocation, ThePagesLocationRequestIsAnsweredOnceTheDeviceHasAFix) {
    ludo::LocalHttpServer server;
    // With these versions the splash finds no update to stop for, and the client goes on to the
    // lobby.
    server.Route("/api/v1/versions",
                 ludo::LocalHttpServer::Reply::Text(
                     200,
                     R"({"errorCode":0,"success":true,"message":"ok","responsePacket":{"versionCode":"0.0",)"
                     R"("apkVersionCode":"1.0","newApkUrl":"","newZipUrl":"","host":""}})",
                     "application/json"));
    ludo::testing::TempFolder folder;
    const auto trace = folder.Path() / "trace.jsonl";
    ludo::ChildProcess client({.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client",
                               .args = {"--headless", "--environment", "DevLocal", "--control", "--rest-host",
                                        server.Url(""), "--trace", trace.string(), "--exit-after", "60",
                                        "--data-dir", (folder.Path() / "data").string()},
                               .input = {},
                               .errors = folder.Path() / "errors.txt",
                               .environment = {"SDL_AUDIODRIVER=dummy"}});
    ASSERT_TRUE(client.Started());
    TraceReader lines(trace);
    ASSERT_TRUE(lines.WaitFor([](const std::string& l) { return IsScript(l, "navigateToDashboard"); }, 30s))
        << "the lobby page is up";
    client.Write("page {\"type\":\"GetLocation\",\"message\":\"\"}\n");
    // Waiting for something that must not happen takes the full 1.5 s on a good run.
    EXPECT_FALSE(
        lines.WaitFor([](const std::string& l) { return IsScript(l, "onLocationReceived"); }, 1500ms))
        << "no answer without a fix";
    // The page does not ask again: the request made above is the one this fix answers.
    client.Write("location 12.9716 77.5946\n");
    EXPECT_TRUE(lines.WaitFor([](const std::string& l) { return IsScript(l, "onLocationReceived"); }, 10s));
    client.Write("quit\n");
    EXPECT_EQ(client.Wait(30s), 0);
    // The trace is read after the client has ended, so it is complete. Only the first digits are
    // searched for, so that a rounded or shortened position would be found too.
    const std::string written = ludo::testing::FileText::Read(trace);
    EXPECT_EQ(written.find("12.97"), std::string::npos);
    EXPECT_EQ(written.find("77.59"), std::string::npos);
}

}  // namespace
