#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ViewObject.h"
#include "protocol/GameManagerRecords.h"
#include "protocol/RequestResponseModel.h"

// The application root: made in the first scene, it lives for the whole run and holds the run's state
// (environment, launch information, the logged-in user, the flags the game side reads before it
// reconnects, the shared alert and loader). Every other part reaches it through Instance.
class GameManager : public ludo::Behaviour, public GameManagerRecords {
  public:
    enum class Environment { DevLocal = 0, DevLive = 1, Staging = 2, Production = 3 };

    // The one root; set when a root is created (a later root replaces it) and cleared when it goes.
    static GameManager* Instance;

    Environment environment_Select = Environment::DevLocal;
    bool isDebug = false;
    std::shared_ptr<GameInfo_Response> gameInfo_responnse;
    ludo::Handle<ludo::ViewObject> alert_Obj;
    ludo::Handle<ludo::ViewObject> Loader_Obj;
    std::string sceneName_ID;
    std::string sessionId;
    bool isSeatTaken = false;
    std::int32_t MaxSeat = 2;
    bool gameisStart = false;
    std::shared_ptr<RequestResponseModel::LoginResponse> tempLoginResponse =
        std::make_shared<RequestResponseModel::LoginResponse>();
    // "template" is a keyword of the language; the trailing underscore is the only change to the name.
    std::shared_ptr<RequestResponseModel::Template> template_ = std::make_shared<RequestResponseModel::Template>();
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
};
