#include "scenes/AppRoot.h"

#include <cstdint>
#include <vector>

#include "app/Functions.h"
#include "app/GameManager.h"
#include "app/TzConstants.h"
#include "app/TzPreference.h"
#include "device/AndroidPermissionHandler.h"
#include "device/LocationManager.h"
#include "device/SoundClips.h"
#include "device/TzSoundManager.h"
#include "lobby/LobbyParts.h"
#include "lobby/WebViewManager.h"
#include "platform/Log.h"
#include "platform/PlatformServices.h"
#include "platform/Uuid.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ViewObject.h"
#include "scenes/AppOverlays.h"
#include "startup/SimpleHTTPServer.h"
#include "startup/VersionUpdater.h"
#include "transport/RabbitMQClient.h"

namespace {

constexpr ludo::Vec2 kScreen{1080, 1920};

}  // namespace

GameManager& AppRoot::Create(ludo::FrameLoop& loop, const Settings& settings) {
    ludo::Scene& scene = loop.Scenes().ActiveScene();
    ludo::ViewObject& object = scene.CreateRoot("GameManager");
    object.SetLocalPosition({kScreen.x / 2, kScreen.y / 2, 0});
    object.SetSize(kScreen);
    auto& root = object.AddComponent<GameManager>();
    root.isDebug = settings.debug;
    root.environment_Select = settings.environment;
    auto& sounds = object.CreateChild("TzSoundManager").AddComponent<TzSoundManager>();
    if (const auto& audio = ludo::PlatformServices::Current().audio) {
        SoundClips::OpenAll(sounds, *audio);
    }

    // The broker session lives as long as the root: each game screen reconnects it for its table.
    auto& session = object.CreateChild("RabbitMQClient").AddComponent<RabbitMQClient>();
    session.reachability = ludo::PlatformServices::Current().network;

    ludo::ViewObject& alertObject = object.CreateChild("alert_Obj");
    AppOverlays::BuildAlert(alertObject);
    root.alert_Obj = alertObject.GetHandle();

    ludo::ViewObject& loaderObject = object.CreateChild("Loader_Obj");
    AppOverlays::BuildLoader(loaderObject);
    root.Loader_Obj = loaderObject.GetHandle();

    // Its going away is how the game screen hears that the connection is back and asks for the table.
    ludo::ViewObject& popup = object.CreateChild("network_Obj");
    AppOverlays::BuildNetworkPopup(popup);
    session.network_Obj = popup.GetHandle();

    // The device's location component, for a page of the lobby that asks for the player's position, and
    // the permission walk the app makes once at its start.
    auto& location = object.CreateChild("LocationManager").AddComponent<LocationManager>();
    root.locationManager = ludo::MakeHandle(&location);
    object.CreateChild("AndroidPermissionHandler").AddComponent<AndroidPermissionHandler>();

    // The local web server and the web lobby's parts run as long as the root: the lobby scene comes
    // back after every game, from the splash path and from a launch alike.
    object.CreateChild("SimpleHTTPServer").AddComponent<SimpleHTTPServer>();
    LobbyParts::AddTo(object);
    if (WebViewManager::Instance != nullptr) {
        WebViewManager::Instance->appVersion = VersionUpdater::kInstalledVersion;
    }

    if (!settings.restHost.empty()) {
        TzConstants::HostDeatils::SetHostOverride(settings.restHost);
    }
    TzConstants::HostDeatils::initEnvironment();
    return root;
}

void AppRoot::Start(ludo::FrameLoop& loop, const Settings& settings) {
    Create(loop, settings);
    loop.Scenes().LoadScene("Splash");
}

bool AppRoot::Launch(ludo::FrameLoop& loop, const Settings& settings, std::string& error) {
    ludo::JsonReadStatus status;
    auto launch =
        TzCommon::Functions::ToObj_FromJson<GameManager::GameInfo_Response>(settings.launchJson, &status);
    if (!launch) {
        error = "the launch record cannot be read: " + status.error;
        return false;
    }
    std::shared_ptr<RequestResponseModel::LoginResponse> user;
    if (!settings.userJson.empty()) {
        user = TzCommon::Functions::ToObj_FromJson<RequestResponseModel::LoginResponse>(settings.userJson,
                                                                                        &status);
        if (!user) {
            error = "the user record cannot be read: " + status.error;
            return false;
        }
    }
    GameManager& root = Create(loop, settings);
    // What the splash does first: the run's identity.
    root.Guid = ludo::Uuid::NewV4();
    if (user) {
        // What the lobby does with the page's user: keep it (encrypted) and build the REST header.
        if (!TzPreference::saveLoggedInData(settings.userJson)) {
            ludo::Log::Warning("The user could not be stored; the game goes on without it stored");
        }
        root.tempLoginResponse = user;
        root.authHeader = WebViewManager::BasicAuthHeader(*user);
    }
    root.gameInfo_responnse = std::move(launch);
    root.isBack = false;
    loop.Scenes().LoadScene("GamePlayScene");
    return true;
}
