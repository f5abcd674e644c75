#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/Log.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ViewObject.h"
#include "wire/GameManagerRecords.h"
#include "wire/RequestResponseModel.h"

class LobbyWebViewHost;
class LocationManager;

// The application root: made in the first scene, it lives for the whole run and holds the run's state
// (environment, launch information, the logged-in user, the flags the game side reads before it
// reconnects, the shared alert and loader). Every other part reaches it through Instance.
class GameManager : public ludo::Behaviour, public GameManagerRecords {
  public:
    enum class Environment { DevLocal = 0, DevLive = 1, Staging = 2, Production = 3 };

    // The text and stack trace of the last log line of the app, always read as one pair.
    struct LastLog {
        std::string output;
        std::string stack;
    };

    // The lobby is the scene with this build index; the back key acts only there.
    static constexpr int kLobbyBuildIndex = 1;
    static constexpr int kTargetFrameRate = 90;

    // The one root; set when a root is created (a later root replaces it) and cleared when it goes.
    static GameManager* Instance;

    Environment environment_Select = Environment::DevLocal;
    bool isDebug = false;
    std::shared_ptr<GameInfo_Response> gameInfo_responnse;
    ludo::Handle<ludo::ViewObject> alert_Obj;
    ludo::Handle<ludo::ViewObject> Loader_Obj;
    // The device's location component, when the app has one.
    ludo::Handle<LocationManager> locationManager;
    std::string sceneName_ID;
    std::string sessionId;
    bool isSeatTaken = false;
    std::int32_t MaxSeat = 2;
    bool gameisStart = false;
    std::shared_ptr<RequestResponseModel::LoginResponse> tempLoginResponse =
        std::make_shared<RequestResponseModel::LoginResponse>();
    // "template" is a keyword of the language; the trailing underscore is the only change to the name.
    std::shared_ptr<RequestResponseModel::Template> template_ =
        std::make_shared<RequestResponseModel::Template>();
    std::string authHeader;
    std::string Guid;
    std::string DeviceToken;
    std::string DeviceType;
    bool isClose = false;
    bool isBack = false;
    std::string paymentUrl;
    std::string paymentTransactionId;
    bool isPayment = false;

    GameManager();
    ~GameManager() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Marks the app as closing and ends the frame loop.
    void QuitApplication();
    // Whether debug lines are written: the root exists and its debug switch is on.
    static bool Debugging();
    // Writes `text` as a log line when Debugging().
    static void DebugLog(std::string_view text);

    // The log sink of the whole app; called on whichever thread wrote the line.
    void HandleLog(const std::string& logString, const std::string& stackTrace, ludo::LogType type);
    // `output` and `stack` of the last line, taken together under the lock that HandleLog writes them in.
    LastLog ReadLastLog() const;

    // The lobby's web view host among the root's children, or null.
    LobbyWebViewHost* FindLobbyWebViewHost() const;

  private:
    void Unsubscribe();

    mutable std::mutex logLock_;
    LastLog lastLog_;
    int logHook_ = 0;
};
