/*
 * Builds the server addresses for the selected environment, and loads or unloads scenes as
 * routines. The addresses are static strings that stay empty until initEnvironment has run, which
 * the folder name and the version address trigger on each request. Both scene loads share a
 * preparation that shows an object, switches off the current input and audio listeners and checks
 * that the scene is registered. The additive load then waits for completion or a deadline and
 * reports through its action, giving the listeners back on failure.
 */
#include "app/TzConstants.h"

#include <optional>

#include "app/EnvironmentDevLive.h"
#include "app/EnvironmentDevLocal.h"
#include "app/EnvironmentProduction.h"
#include "app/EnvironmentStaging.h"
#include "app/GameManager.h"
#include "platform/Log.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneManager.h"

// Starts with an environment in place, because SecureOnly may read it before initEnvironment has
// run.
std::shared_ptr<Environment> TzConstants::HostDeatils::environemnts = std::make_shared<EnvironmentDevLocal>();
std::string TzConstants::HostDeatils::Host;
const std::string TzConstants::HostDeatils::APK_FILE_NAME = "ApkDownload";
std::string TzConstants::HostDeatils::GET_API_VERSION;
std::string TzConstants::HostDeatils::SET_SDETTING;
std::string TzConstants::HostDeatils::hostOverride;
const std::string TzConstants::StreamAssetPath::index_html = "index.html";

void TzConstants::HostDeatils::initEnvironment() {
    // Without a root the environment chosen last stays in force.
    if (GameManager::Instance != nullptr) {
        switch (GameManager::Instance->environment_Select) {
            case GameManager::Environment::DevLocal:
                environemnts = std::make_shared<EnvironmentDevLocal>();
                break;
            case GameManager::Environment::DevLive:
                environemnts = std::make_shared<EnvironmentDevLive>();
                break;
            case GameManager::Environment::Staging:
                environemnts = std::make_shared<EnvironmentStaging>();
                break;
            case GameManager::Environment::Production:
                environemnts = std::make_shared<EnvironmentProduction>();
                break;
        }
    }
    // The override stands in for scheme, host and port together. The environment object is still
    // switched above, so the folder name follows the selection even with an override.
    if (!hostOverride.empty()) {
        Host = hostOverride;
    } else {
        Host = environemnts->getHttps() + "://" + environemnts->getHost() + ":" + environemnts->getPort();
    }
    GET_API_VERSION = Host + "/api/v1/versions";
    SET_SDETTING = Host + "/api/v2/updateSetting";
}

std::string TzConstants::HostDeatils::GetFolderName() {
    initEnvironment();
    return environemnts->getFolderName();
}

bool TzConstants::HostDeatils::SecureOnly() {
    if (GameManager::Instance != nullptr) {
        const GameManager::Environment selected = GameManager::Instance->environment_Select;
        // Names the two exceptions instead of the secure environments, so a value added to the
        // enum later is held to https unless it is listed here.
        return selected != GameManager::Environment::DevLocal &&
               selected != GameManager::Environment::DevLive;
    }
    // With no root to ask, the scheme of the current environment decides.
    return environemnts->getHttps() == "https";
}

std::string TzConstants::HostDeatils::RefuseUrl(const std::string& url) {
    // The prefix test is case-sensitive, so a scheme in capitals is refused too when only secure
    // addresses are allowed.
    if (!SecureOnly() || url.starts_with("https://")) {
        return {};
    }
    return "Only secure (https) connections are allowed: " + url;
}

void TzConstants::HostDeatils::SetHostOverride(std::string host) {
    // The paths are appended with a leading slash, which a trailing one here would double. A text
    // of slashes alone ends up empty and so switches the override off. The new value reaches the
    // addresses at the next initEnvironment.
    while (!host.empty() && host.back() == '/') {
        host.pop_back();
    }
    hostOverride = std::move(host);
}

const std::string& TzConstants::HostDeatils::HostOverride() {
    return hostOverride;
}

std::string TzConstants::Api::GET_API_VERSION() {
    HostDeatils::initEnvironment();
    return HostDeatils::GET_API_VERSION;
}

std::string TzConstants::Api::SET_SETTING() {
    // Gives the address as the last initEnvironment left it, without building it anew, so that
    // call must come first.
    return HostDeatils::SET_SDETTING;
}

namespace {

// The event system and the audio listener that were switched off for a scene change.
struct Listeners {
    // Handles instead of pointers, since the objects may be gone by the time Restore looks for
    // them; a null one is passed over.
    ludo::Handle<ludo::EventSystem> input;
    ludo::Handle<ludo::AudioListener> audio;

    void Restore() const {
        if (auto* events = input.Get()) {
            events->SetEnabled(true);
        }
        if (auto* ear = audio.Get()) {
            ear->SetEnabled(true);
        }
    }
};

// The scene being loaded brings its own event system and listener, so the first ones found go quiet.
Listeners QuietenListeners(ludo::FrameLoop& loop) {
    // If no event system or listener is found, its handle stays empty and Restore has nothing to
    // do for it.
    Listeners quiet;
    if (auto* events = loop.FindObjectOfType<ludo::EventSystem>()) {
        events->SetEnabled(false);
        quiet.input = ludo::MakeHandle(events);
    }
    if (auto* ear = loop.FindObjectOfType<ludo::AudioListener>()) {
        ear->SetEnabled(false);
        quiet.audio = ludo::MakeHandle(ear);
    }
    return quiet;
}

// Steps shared by both loads: the object shown, the listeners quiet, and whether the scene can be loaded
// at all. A load that cannot start gives the listeners back and tells its caller so.
std::optional<Listeners> PrepareLoad(ludo::FrameLoop& loop, const std::string& name,
                                     const ludo::Handle<ludo::ViewObject>& obj,
                                     const TzConstants::Scene::Action& action) {
    if (auto* shown = obj.Get()) {
        shown->SetActive(true);
    }
    const Listeners quiet = QuietenListeners(loop);
    if (loop.Scenes().IsRegistered(name)) {
        return quiet;
    }
    ludo::Log::Error("Scene '" + name + "' cannot be loaded: there is no such scene");
    quiet.Restore();
    // The object shown above stays active after a failure; the caller learns of it here and
    // decides what to do with it.
    if (action) {
        action(false);
    }
    return std::nullopt;
}

}  // namespace

ludo::Routine TzConstants::Scene::LoadYourAsyncScene(std::string name, ludo::Handle<ludo::ViewObject> obj,
                                                     Action action) {
    ludo::FrameLoop& loop = *ludo::FrameLoop::Current();
    const std::optional<Listeners> quiet = PrepareLoad(loop, name, obj, action);
    if (!quiet) {
        co_return;
    }
    // Shared with the completion, which may still run after this routine has given up or died. The
    // wait below uses a plain pointer to the flag, valid because this frame holds it.
    auto loaded = std::make_shared<bool>(false);
    loop.Scenes().LoadScene(name, ludo::LoadSceneMode::Additive, [loaded](ludo::Scene&) { *loaded = true; });
    // Real time, so that a stopped game clock cannot hold the player on a screen without input for good.
    const bool* done = loaded.get();
    const ludo::FrameTimes* times = &loop.Times();
    const double deadline = times->realTime + kLoadTimeoutSeconds;
    auto built = ludo::WaitUntil([done, times, deadline] { return *done || times->realTime >= deadline; });
    co_await built;
    // Tests the flag and not the clock, so a scene that finishes just as the deadline passes still
    // counts as loaded.
    if (!*loaded) {
        ludo::Log::Error("Scene '" + name + "' did not load within " +
                         std::to_string(static_cast<int>(kLoadTimeoutSeconds)) +
                         " s; input is given back to the current scenes");
        quiet->Restore();
        if (action) {
            action(false);
        }
        co_return;
    }
    // On success the old listeners stay off, because the new scene has brought its own.
    if (action) {
        action(true);
    }
}

ludo::Routine TzConstants::Scene::LoadYourScene(std::string name, ludo::Handle<ludo::ViewObject> obj,
                                                Action action) {
    ludo::FrameLoop& loop = *ludo::FrameLoop::Current();
    // Only the success of the preparation matters here: the load replaces the current scenes, so
    // the switched-off listeners are not kept for a later Restore.
    if (!PrepareLoad(loop, name, obj, action)) {
        co_return;
    }
    loop.Scenes().LoadScene(name, ludo::LoadSceneMode::Single);
    if (action) {
        // Says that the load has been requested; unlike the additive load, no completion is
        // awaited before this report.
        action(true);
    }
    co_await ludo::NextFrame();
}

ludo::Routine TzConstants::Scene::UnLoadYourAsyncScene(std::string name) {
    ludo::FrameLoop& loop = *ludo::FrameLoop::Current();
    // A scene that is not there counts as already unloaded, so asking twice ends at once.
    if (loop.Scenes().GetScene(name) == nullptr) {
        co_return;
    }
    // The completion shares ownership of the flag, so it can still write to it if this routine has
    // died in the meantime.
    auto unloaded = std::make_shared<bool>(false);
    loop.Scenes().UnloadScene(name, [unloaded] { *unloaded = true; });
    const bool* done = unloaded.get();
    // This wait has no deadline, unlike the one for loading: the routine goes on only once the
    // unload has reported its completion.
    auto gone = ludo::WaitUntil([done] { return *done; });
    co_await gone;
}
