// The splash's longest frame while it installs the sample web lobby (devserver/lobby, zipped and served
// from loopback as the reference server does), beside the peer: the frame that reads the same archive
// into memory and unpacks it on the frame thread, as the splash did before its worker. Goal: no frame of
// the splash over 20 ms. Frames are the loop's own work (Tick), ten installs each, the longest reported.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/GameManager.h"
#include "app/TzConstants.h"
#include "app/TzPreference.h"
#include "platform/DataFolder.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "scenes/AppRoot.h"
#include "scenes/SplashScene.h"
#include "startup/SplashScript.h"
#include "startup/WebContent.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestZip.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string SampleLobbyZip() {
    ludo::testing::TestZip zip;
    const fs::path lobby = fs::path(LUDO_SOURCE_DIR) / "devserver" / "lobby";
    for (const auto& entry : fs::recursive_directory_iterator(lobby)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            zip.File("ludo/" + fs::relative(entry.path(), lobby).string(),
                     std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
    }
    return zip.Bytes();
}

double Milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// One start-up from the splash to the installed lobby; the longest frame from the download's end to
// the content in place.
double LongestUnpackFrame(ludo::LocalHttpServer& server) {
    ludo::testing::TempFolder data;
    ludo::DataFolder::SetPath(data.Path());
    ludo::ManualClock clock;
    double longest = 0;
    {
        ludo::FrameLoop loop(clock);
        loop.Scenes().Register("Splash", 0, BuildSplashScene);
        loop.Scenes().Register("MainDashBoard", 1, [](ludo::Scene& scene) { scene.CreateRoot("Lobby"); });
        AppRoot::Settings settings;
        settings.environment = GameManager::Environment::DevLocal;
        settings.restHost = server.Url("");
        AppRoot::Create(loop, settings);
        SplashScript* splash = nullptr;
        loop.Scenes().LoadScene("Splash", ludo::LoadSceneMode::Single, [&](ludo::Scene& scene) {
            splash = scene.FindRoot("Splash")->GetComponent<SplashScript>();
        });
        bool measuring = false;
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < deadline) {
            clock.Advance(1.0 / 90.0);
            const auto started = Clock::now();
            loop.Tick();
            const double frame = Milliseconds(Clock::now() - started);
            measuring =
                measuring || (splash != nullptr && splash->Progress() >= SplashScript::kDownloadShare);
            if (measuring) {
                longest = std::max(longest, frame);
            }
            if (splash != nullptr && splash->Progress() >= 1.0f) {
                break;
            }
        }
        loop.Scenes().DestroyAll();
    }
    TzConstants::HostDeatils::SetHostOverride("");
    ludo::DataFolder::Reset();
    return longest;
}

// The peer: one frame that reads the archive whole and unpacks it on the frame thread.
double FrameThreadUnpack(const std::string& archive) {
    ludo::testing::TempFolder data;
    const WebContent content(data.Path(), "ludo");
    std::ofstream(content.ZipPath(), std::ios::binary) << archive;
    ludo::ManualClock clock;
    ludo::FrameLoop loop(clock);
    clock.Advance(1.0 / 90.0);
    const auto started = Clock::now();
    loop.Tick();
    std::ifstream in(content.ZipPath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto result = content.Install(bytes);
    const double frame = Milliseconds(Clock::now() - started);
    return result.ok ? frame : -1;
}

}  // namespace

int main() {
    const std::string archive = SampleLobbyZip();
    ludo::LocalHttpServer server;
    server.Route("/api/v1/versions",
                 ludo::LocalHttpServer::Reply::Text(
                     200,
                     R"({"errorCode":0,"success":true,"message":"ok","responsePacket":{"versionCode":"1.0",)"
                     R"("apkVersionCode":"1.0","newZipUrl":")" +
                         server.Url("/content/ludo.zip") + R"("}})",
                     "application/json"));
    server.Route("/content/ludo.zip", ludo::LocalHttpServer::Reply::Text(200, archive, "application/zip"));
    double ours = 0;
    double peer = 0;
    for (int round = 0; round < 10; ++round) {
        ours = std::max(ours, LongestUnpackFrame(server));
        peer = std::max(peer, FrameThreadUnpack(archive));
    }
    std::printf("sample web content: %zu bytes zipped\n", archive.size());
    std::printf("%-44s %10s\n", "", "ms");
    std::printf("%-44s %10.3f\n", "longest splash frame, unpacking on the worker", ours);
    std::printf("%-44s %10.3f\n", "peer: the frame that unpacks on the frame", peer);
    std::printf("%-44s %10.2f\n", "ratio (peer / ours)", ours > 0 ? peer / ours : 0);
    std::printf("goal (no splash frame over 20 ms): %s\n", ours > 0 && ours <= 20 ? "met" : "missed");
    return 0;
}
