#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/codec/PictureDecoder.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sprite.h"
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
    // The profile-picture cache keeps the pictures used most recently, at most this many.
    static constexpr std::size_t kProfileCacheLimit = 64;
    // Avatars are small; a picture that claims more than this is refused before it is decoded.
    static constexpr ludo::PictureDecoder::Limits kProfilePictureLimits{
        .maxInputBytes = 4u * 1024u * 1024u, .maxWidth = 1024, .maxHeight = 1024, .maxPixels = 1024u * 1024u};

    // The one root; set when a root is created (a later root replaces it) and cleared when it goes.
    static GameManager* Instance;

    // Production unless the command line chose another: the development environments speak in the clear.
    Environment environment_Select = Environment::Production;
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
    // The screen-capture overlay of the moment (null when none) and where it is made; without a
    // container the overlay goes under the root, which outlives the scene it hides.
    ludo::Handle<ludo::ViewObject> Obj;
    ludo::Handle<ludo::ViewObject> Obj_Container;
    // The profile-picture cache, least recently used first.
    std::vector<ImageData> Players_ImageData;
    // What an avatar shows while it has no picture of its own: no address, a download under way or failed.
    ludo::Sprite profilePlaceholder{"ProfilePlaceholder", nullptr};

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

    // Puts the picture at `url` into `image`. A cached picture shows at once; otherwise the image shows
    // the placeholder until the picture has been downloaded (once, however many images ask for it at
    // the same time). Only the last request made for an image may change it, and only while the image
    // exists. The routine ends when the image has its picture or the download has failed.
    ludo::Routine Get_Profile_Image(std::string url, ludo::Handle<ludo::Image> image);
    // Starts Get_Profile_Image for `owner`'s view: on `owner` while it is active, else on the root.
    static void LoadProfileImage(ludo::Behaviour& owner, std::string url, ludo::Handle<ludo::Image> image);
    // Freezes the screen as it is drawn at the end of this frame into a full-screen overlay (`Obj`).
    // Without a screen capture, or when the capture fails, no overlay is left.
    ludo::Routine ShowScreenShot();
    void DestoryScreenShot();
    // Stretches the view over the whole screen.
    static void SetToFullScreen(ludo::ViewObject& rectTransform);

  private:
    struct PictureWaiter {
        ludo::Handle<ludo::Image> image;
        std::uint64_t ticket = 0;
    };
    struct PictureDownload {
        std::uint64_t id = 0;
        std::vector<PictureWaiter> waiters;
    };
    struct ImageTicket {
        ludo::Handle<ludo::Image> image;
        std::uint64_t ticket = 0;
    };

    void Unsubscribe();
    // The cached entry of `url`, made the most recently used; null when there is none.
    ImageData* CachedPicture(const std::string& url);
    void CachePicture(const std::string& url, const ludo::Sprite& sprite);
    // Makes `ticket` the one request that may change `image`.
    void Claim(ludo::Image& image, std::uint64_t ticket);
    bool HoldsTicket(const ludo::Handle<ludo::Image>& image, std::uint64_t ticket) const;
    ludo::Routine DownloadProfilePicture(std::string url, std::uint64_t downloadId);
    void FinishProfilePicture(const std::string& url, std::uint64_t downloadId,
                              std::shared_ptr<const ludo::Picture> picture);

    std::map<std::string, PictureDownload> pictureDownloads_;
    std::map<const ludo::Image*, ImageTicket> imageTickets_;
    std::uint64_t lastPictureTicket_ = 0;

    mutable std::mutex logLock_;
    LastLog lastLog_;
    int logHook_ = 0;
};
