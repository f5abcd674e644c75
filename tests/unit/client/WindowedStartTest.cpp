#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/GameStack.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ludo::testing::TraceReader;

bool IsPaint(const std::string& line, bool shown) {
    return TraceReader::KindOf(line) == "pagePaint" &&
           line.find(shown ? "\"shown\":true" : "\"shown\":false") != std::string::npos;
}

bool IsLobbyLoaded(const std::string& line) {
    return line.find(R"("kind":"scene","event":"loaded","name":"MainDashBoard")") != std::string::npos;
}

// The windowed program as a player starts it, on a data folder that has the web lobby and a server that
// asks for no download: its first frame comes before WebKit and the sound are loaded (as modules, after
// it), both load, the lobby's page is drawn hidden behind the splash before the lobby comes, and the
// lobby then shows that page.
TEST(ClientWindowedStart, TheFirstFrameComesFirstAndTheLobbysPageLoadsBehindTheSplash) {
    std::string error;
    ASSERT_NE(ludo::testing::XvfbDisplay::Shared(&error), nullptr) << error;
    ludo::LocalHttpServer server;
    server.Route("/api/v1/versions",
                 ludo::LocalHttpServer::Reply::Text(
                     200,
                     R"({"errorCode":0,"success":true,"message":"ok","responsePacket":{"versionCode":"1.0",)"
                     R"("apkVersionCode":"1.0","newApkUrl":"","newZipUrl":"","host":""}})",
                     "application/json"));
    ludo::testing::TempFolder folder;
    const fs::path data = folder.Path() / "data";
    fs::create_directories(data);
    fs::copy(fs::path(LUDO_SOURCE_DIR) / "devserver" / "lobby", data / "ludo", fs::copy_options::recursive);
    std::ofstream(data / "HTML_VERSION.json") << "1.0";
    const auto trace = folder.Path() / "trace.jsonl";
    const auto errors = folder.Path() / "errors.txt";
    ludo::ChildProcess client(
        {.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client",
         .args = {"--environment", "DevLocal", "--control", "--rest-host", server.Url(""), "--trace",
                  trace.string(), "--exit-after", "60", "--data-dir", data.string(), "--size", "540x960"},
         .input = {},
         .errors = errors,
         .environment = {"SDL_AUDIODRIVER=dummy", "NO_AT_BRIDGE=1"}});
    ASSERT_TRUE(client.Started());
    TraceReader lines(trace);
    ASSERT_TRUE(
        lines.WaitFor([](const std::string& l) { return TraceReader::KindOf(l) == "firstFrame"; }, 30s));
    ASSERT_TRUE(lines.WaitFor([](const std::string& l) { return IsPaint(l, false); }, 30s))
        << ludo::testing::FileText::Read(errors);
    ASSERT_TRUE(lines.WaitFor(IsLobbyLoaded, 30s)) << "the page was drawn before the lobby came";
    EXPECT_TRUE(lines.WaitFor([](const std::string& l) { return IsPaint(l, true); }, 30s));
    client.Write("quit\n");
    const int status = client.Wait(30s);
    const std::string said = ludo::testing::FileText::Read(errors);
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said.find("cannot be shown"), std::string::npos) << said;
    EXPECT_EQ(said.find("without sound"), std::string::npos) << said;
}

}  // namespace
