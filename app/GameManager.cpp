/*
 * Runs the app's root component: it survives scene changes, records the last log line, passes the
 * back key to the lobby page, fills profile images and overlays a screen capture. A picture
 * request goes from LoadProfileImage to Get_Profile_Image, which answers from the cache or joins
 * the one download of that URL; FinishProfilePicture then caches the result and hands it to the
 * images still waiting for it. The log line has a lock because other threads write it; the picture
 * tables have none and belong to one thread.
 */
#include "app/GameManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/LobbyWebViewHost.h"
#include "app/ServerController.h"
#include "platform/KeyInput.h"
#include "platform/PlatformServices.h"
#include "platform/ScreenCapture.h"
#include "platform/ScreenPolicy.h"
#include "platform/engine/Component.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/HttpClient.h"

GameManager* GameManager::Instance = nullptr;

GameManager::GameManager() {
    Instance = this;
}

GameManager::~GameManager() {
    // The hook's lambda holds `this`, so it must be removed before the object goes.
    Unsubscribe();
    // A newer root may have replaced this one and must keep its place.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GameManager::Awake() {
    Loop().Scenes().DontDestroyOnLoad(Object());
}

void GameManager::OnEnable() {
    isClose = false;
    isBack = false;
    // An id of 0 means no hook, so enabling again while one is set does not add a second.
    if (logHook_ == 0) {
        logHook_ = ludo::Log::AddHook([this](const std::string& text, const std::string& stack,
                                             ludo::LogType type) { HandleLog(text, stack, type); });
    }
}

void GameManager::Start() {
    Loop().SetTargetFrameRate(kTargetFrameRate);
    // A platform without a screen policy (headless) has nothing to keep awake.
    if (const auto& screen = ludo::PlatformServices::Current().screen) {
        screen->SetRunInBackground(true);
        screen->SetScreenNeverSleeps(true);
    }
}

// Escape only reaches the lobby page as a script call; what follows from it is left to the page.
void GameManager::LateUpdate() {
    const auto& keys = ludo::PlatformServices::Current().keyInput;
    if (!keys || !keys->GetKeyDown(ludo::kKeyEscape)) {
        return;
    }
    if (Loop().Scenes().ActiveScene().BuildIndex() != kLobbyBuildIndex) {
        return;
    }
    LobbyWebViewHost* host = FindLobbyWebViewHost();
    if (host != nullptr && host->HasWebView()) {
        host->RunScript("onBackPressed()");
    }
}

void GameManager::OnDisable() {
    Unsubscribe();
}

void GameManager::OnDestroy() {
    isClose = true;
    isBack = true;
}

void GameManager::QuitApplication() {
    isClose = true;
    Loop().Quit();
}

void GameManager::HandleLog(const std::string& logString, const std::string& stackTrace,
                            ludo::LogType /*type*/) {
    // The copies are made before the lock so that the lock is held only for two moves.
    LastLog line{logString, stackTrace};
    std::lock_guard lock(logLock_);
    lastLog_ = std::move(line);
}

GameManager::LastLog GameManager::ReadLastLog() const {
    std::lock_guard lock(logLock_);
    return lastLog_;
}

LobbyWebViewHost* GameManager::FindLobbyWebViewHost() const {
    std::vector<ludo::Component*> components;
    Object().GetComponentsInChildren<ludo::Component>(components);
    for (ludo::Component* component : components) {
        if (auto* host = dynamic_cast<LobbyWebViewHost*>(component)) {
            return host;
        }
    }
    return nullptr;
}

// Can be called repeatedly: OnDisable and the destructor both do, and the cleared id turns the
// second call into nothing.
void GameManager::Unsubscribe() {
    if (logHook_ != 0) {
        ludo::Log::RemoveHook(logHook_);
        logHook_ = 0;
    }
}

bool GameManager::Debugging() {
    return Instance != nullptr && Instance->isDebug;
}

void GameManager::DebugLog(std::string_view text) {
    if (Debugging()) {
        ludo::Log::Info(text);
    }
}

void GameManager::LoadProfileImage(ludo::Behaviour& owner, std::string url, ludo::Handle<ludo::Image> image) {
    GameManager* root = Instance;
    if (root == nullptr) {
        return;
    }
    ludo::Behaviour& runner = owner.Object().ActiveInHierarchy() ? owner : *root;
    runner.StartRoutine(root->Get_Profile_Image(std::move(url), std::move(image)));
}

ludo::Routine GameManager::Get_Profile_Image(std::string url, ludo::Handle<ludo::Image> image) {
    ludo::Image* view = image.Get();
    if (view == nullptr) {
        co_return;
    }
    // Each request takes a new number and claims the image before anything else, even for a bad
    // URL or a cached picture. If an image asks for A with ticket 5 and then for B with ticket 6,
    // the late arrival of A finds ticket 6 and leaves the image alone.
    const std::uint64_t ticket = ++lastPictureTicket_;
    Claim(*view, ticket);
    // An empty or relative address, or one of another scheme, has nothing to fetch.
    if (!ludo::HttpClient::IsValidUrl(url)) {
        view->sprite = profilePlaceholder;
        co_return;
    }
    // The pointer leads into the cache vector, so the sprite is copied out at once.
    if (const ImageData* cached = CachedPicture(url)) {
        view->sprite = cached->PlayerSp;
        co_return;
    }
    // The previous player's face must not stay while this one's picture is on its way or if it fails.
    view->sprite = profilePlaceholder;
    // The first request for a URL creates the entry with id 0 and starts the download on the root,
    // as several images may depend on it; later requests find an id and only join the waiters.
    PictureDownload& download = pictureDownloads_[url];
    download.waiters.push_back({image, ticket});
    if (download.id == 0) {
        download.id = ticket;
        StartRoutine(DownloadProfilePicture(url, ticket));
    }
    const std::uint64_t downloadId = download.id;
    // Built before it is awaited, so that no temporary with a non-trivial capture lives in the await.
    const std::string* key = &url;
    // The id is compared too: once this download has ended, a new request for the same URL can
    // have a fresh entry, which must not keep this routine waiting.
    auto finished = ludo::WaitUntil([this, key, downloadId] {
        auto found = pictureDownloads_.find(*key);
        return found == pictureDownloads_.end() || found->second.id != downloadId;
    });
    co_await finished;
}

ludo::Routine GameManager::DownloadProfilePicture(std::string url, std::uint64_t downloadId) {
    std::shared_ptr<const ludo::Picture> picture;
    // The lambda writes into this routine's own frame, which stays in place while the download is
    // awaited.
    ludo::Routine download = ServerController::DownloadImage(
        url, [&picture](std::shared_ptr<const ludo::Picture> texture) { picture = std::move(texture); },
        kProfilePictureLimits);
    co_await download;
    FinishProfilePicture(url, downloadId, std::move(picture));
}

void GameManager::FinishProfilePicture(const std::string& url, std::uint64_t downloadId,
                                       std::shared_ptr<const ludo::Picture> picture) {
    auto found = pictureDownloads_.find(url);
    if (found == pictureDownloads_.end() || found->second.id != downloadId) {
        return;
    }
    // The entry goes whether or not a picture came, since its absence is what ends the waiting
    // routines.
    std::vector<PictureWaiter> waiters = std::move(found->second.waiters);
    pictureDownloads_.erase(found);
    // A failed download leaves the placeholder and caches nothing, so the next request tries again.
    if (!picture || picture->Empty()) {
        return;
    }
    const ludo::Sprite sprite{url, std::move(picture)};
    CachePicture(url, sprite);
    for (const PictureWaiter& waiter : waiters) {
        if (HoldsTicket(waiter.image, waiter.ticket)) {
            waiter.image->sprite = sprite;
        }
    }
}

GameManager::ImageData* GameManager::CachedPicture(const std::string& url) {
    auto found = std::find_if(Players_ImageData.begin(), Players_ImageData.end(),
                              [&url](const ImageData& entry) { return entry.uri == url; });
    if (found == Players_ImageData.end()) {
        return nullptr;
    }
    // Moves the hit to the most recently used end: with [A, B, C], a hit on A gives [B, C, A]. The
    // returned pointer holds only until the vector next changes.
    std::rotate(found, found + 1, Players_ImageData.end());
    return &Players_ImageData.back();
}

void GameManager::CachePicture(const std::string& url, const ludo::Sprite& sprite) {
    if (ImageData* entry = CachedPicture(url)) {
        entry->PlayerSp = sprite;
        return;
    }
    // The front entry has gone unused the longest; removing it at 64 keeps the limit after the
    // push.
    if (Players_ImageData.size() >= kProfileCacheLimit) {
        Players_ImageData.erase(Players_ImageData.begin());
    }
    Players_ImageData.push_back({url, sprite});
}

void GameManager::Claim(ludo::Image& image, std::uint64_t ticket) {
    // Entries of images that are gone are dropped here, so the table holds only images that live.
    std::erase_if(imageTickets_, [](const auto& entry) { return !entry.second.image; });
    imageTickets_[&image] = {ludo::MakeHandle(&image), ticket};
}

bool GameManager::HoldsTicket(const ludo::Handle<ludo::Image>& image, std::uint64_t ticket) const {
    ludo::Image* view = image.Get();
    if (view == nullptr) {
        return false;
    }
    auto found = imageTickets_.find(view);
    // The table is keyed by address, and a new image can take the address of one that is gone, so
    // the stored handle must still lead to this very image.
    return found != imageTickets_.end() && found->second.ticket == ticket &&
           found->second.image.Get() == view;
}

ludo::Routine GameManager::ShowScreenShot() {
    DestoryScreenShot();
    ludo::ViewObject* container = Obj_Container.Get();
    ludo::ViewObject& overlay = (container != nullptr ? *container : Object()).CreateChild("ScreenShot");
    overlay.SetActive(true);
    // A handle, not the reference, is used after the wait, because the overlay can be destroyed
    // before the frame ends.
    const ludo::Handle<ludo::ViewObject> made = overlay.GetHandle();
    Obj = made;
    // The frame must be fully drawn before it is captured.
    co_await ludo::EndOfFrame();
    ludo::ViewObject* target = made.Get();
    if (target == nullptr || target->IsDestroyQueued()) {
        co_return;
    }
    auto picture = std::make_shared<ludo::Picture>();
    const auto& capture = ludo::PlatformServices::Current().screenCapture;
    if (!capture || !capture->Capture(*picture) || picture->Empty()) {
        ludo::Log::Warning("The screen could not be captured; no overlay is shown.");
        target->Destroy();
        // A newer call may have put its own overlay into Obj; that one is left alone.
        if (Obj.Get() == target) {
            Obj.Reset();
        }
        co_return;
    }
    // Until here the overlay had no image, so it does not show up in its own capture.
    auto& image = target->AddComponent<ludo::Image>();
    image.sprite = {"ScreenShot", std::move(picture)};
    SetToFullScreen(*target);
}

void GameManager::DestoryScreenShot() {
    if (ludo::ViewObject* overlay = Obj.Get()) {
        overlay->Destroy();
    }
    Obj.Reset();
}

void GameManager::SetToFullScreen(ludo::ViewObject& rectTransform) {
    rectTransform.SetPivot({0.5f, 0.5f});
    rectTransform.SetLocalPosition({0, 0, 0});
    rectTransform.SetLocalScale({1, 1, 1});
    rectTransform.SetSize(rectTransform.Loop().ScreenSize());
}
