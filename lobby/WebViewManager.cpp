/*
 * Runs the lobby's web page: it loads the page from the local server, takes its JSON messages and
 * answers them with page scripts. LoadIndex starts LoadPageAsync, which prepares the holder, waits
 * for it and calls WireWebView; a finished load then leads to LoadCookies, which gives the page
 * the version and the stored login. OnPageMessage is the way in from the page and Run the way out
 * to it. Login, payment and launch data are left in GameManager, where the scenes loaded next find
 * them.
 */
#include "lobby/WebViewManager.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/Functions.h"
#include "app/GameManager.h"
#include "app/ModalAlert.h"
#include "app/TzConstants.h"
#include "app/TzPreference.h"
#include "device/LocationManager.h"
#include "device/TzSoundManager.h"
#include "lobby/CommonWebViewResponse.h"
#include "lobby/LocalPageOrigin.h"
#include "lobby/ProcessDeepLinkMngr.h"
#include "lobby/SmsReceiver.h"
#include "platform/AtomicFile.h"
#include "platform/DownloadFolder.h"
#include "platform/Intents.h"
#include "platform/Log.h"
#include "platform/Permissions.h"
#include "platform/PlatformServices.h"
#include "platform/RunObserver.h"
#include "platform/codec/Base64.h"
#include "platform/codec/PictureDecoder.h"
#include "platform/codec/Uri.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "protocol/HandHistory.h"
#include "screens/Loader.h"

namespace {

// AskForPermissions goes through these in order and stops at the first refusal, so an entry's
// place decides whether it is asked at all. The size must follow the list: a larger number would
// leave null pointers at the end.
constexpr std::array<const char*, 6> kPermissions = {
    "android.permission.RECORD_AUDIO",           "android.permission.CAMERA",
    "android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.READ_EXTERNAL_STORAGE",
    "android.permission.READ_PHONE_STATE",       "android.permission.QUERY_ALL_PACKAGES"};

// How much of a picture payload a debug line shows.
constexpr std::size_t kLoggedPictureChars = 64;

// The code points of a UTF-8 text as ISO-8859-1 bytes; a character outside that set becomes '?', as
// the platform's encoder writes it.
std::string ToLatin1(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t point = lead;
        // The lead byte gives the length, and its low bits begin the code point. For the bytes C3
        // A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 0xE9, which fits one Latin-1 byte.
        if (lead >= 0xC0 && lead < 0xE0) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead < 0xF8) {
            length = 4;
            point = lead & 0x07;
        } else if (lead >= 0x80) {
            // A continuation byte without a lead, or a byte from 0xF8 up, begins no character.
            out.push_back('?');
            ++i;
            continue;
        }
        // A sequence that would run past the end of the text is refused before its missing bytes
        // are read, and the loop stops at the first byte that is not of the form 10xxxxxx.
        bool valid = i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back('?');
            // Moves on by one byte rather than by `length`, so a good character right after a
            // broken lead is still read.
            ++i;
            continue;
        }
        // One '?' stands for the whole character: U+20AC takes three bytes, is above 0xFF and
        // becomes a single '?'.
        out.push_back(point <= 0xFF ? static_cast<char>(point) : '?');
        i += length;
    }
    return out;
}

bool IsPng(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size must exceed the signature, so eight matching bytes with nothing after them do not
    // pass.
    return bytes.size() > sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

// Writes beside the file and renames over it, so that a reader never sees half a picture.
bool WritePicture(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                  std::string& error) {
    return ludo::AtomicFile::Write(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        {.mode = 0644, .sync = false, .temporarySuffix = ".part"}, &error);
}

void Alert(const std::string& header, const std::string& message, ModalAlert::Action answer) {
    // Without a root to show the dialog on, the text goes to the log and `answer` is not called,
    // so a retry that hangs on it does not take place.
    if (ModalAlert* alert = ModalAlert::ShowOnRoot()) {
        alert->ShowMessage(header, message, std::move(answer));
    } else {
        ludo::Log::Error(header + " " + message);
    }
}

}  // namespace

WebViewManager* WebViewManager::Instance = nullptr;

WebViewManager::WebViewManager() {
    Instance = this;
}

WebViewManager::~WebViewManager() {
    // The host of a newly loaded lobby may exist before the old one is destroyed; its Instance
    // must survive that.
    if (Instance == this) {
        Instance = nullptr;
    }
}

std::string WebViewManager::PageUrl(const std::string& pageName) {
    // The origin is "" until the local server is known, which would leave a bare path. The address
    // is therefore built anew at each LoadPageAsync and not kept from start-up.
    return LocalPageOrigin::Get() + "/" + pageName;
}

std::string WebViewManager::BasicAuthHeader(const RequestResponseModel::LoginResponse& user) {
    // The fields are joined with ':' before encoding: country code "1", number "555" and key "k"
    // give "1:555:k". The header depends on all three and must be rebuilt when the login changes.
    return "Basic " +
           ludo::Base64::Encode(ToLatin1(user.countryCode + ":" + user.mobileNumber + ":" + user.secretKey));
}

bool WebViewManager::OpensOutside(const std::string& url) {
    const auto parsed = ludo::Uri::Parse(url);
    // A text that cannot be parsed gives false, so OpenWithSystem refuses it just like an address
    // of a foreign scheme.
    return parsed && parsed->IsHttp();
}

void WebViewManager::LoadIndex(ludo::Handle<ludo::WebViewHolder> component, std::function<void()> callback) {
    // Stored before the routine starts, because the routine reads the member.
    webViewComponent = std::move(component);
    StartRoutine(LoadPageAsync(TzConstants::StreamAssetPath::index_html, std::move(callback)));
}

// Both parameters are taken by value, since the coroutine goes on after LoadIndex has returned and
// references to the caller's objects would dangle.
ludo::Routine WebViewManager::LoadPageAsync(std::string pageName, std::function<void()> pageAction) {
    callback001 = std::move(pageAction);
    uri = PageUrl(pageName);
    GameManager::DebugLog("web-page url is :- " + uri);
    // Started before the wait below, so the limit covers a web view that does not come up as well
    // as a slow page. OnLoadProgress cancels it when a load finishes.
    Invoke("PageLoadTimedOut", kPageLoadTimeout, [this] { PageLoadTimedOut(); });
    // The holder may be destroyed during the wait, so the handle is kept and asked again
    // afterwards instead of holding a raw pointer across the suspension.
    const ludo::Handle<ludo::WebViewHolder> component = webViewComponent;
    if (ludo::WebViewHolder* holder = component.Get()) {
        holder->Object().SetActive(true);
        // Stays hidden until Start0000 turns it on.
        holder->options.visible = false;
        holder->options.remoteDebugging = GameManager::Debugging();
        holder->options.initialUrl = uri;
        holder->options.consoleLogging = GameManager::Debugging();
        holder->options.allowedOrigin = LocalPageOrigin::Get();
        holder->OnInitialized(holder, [component] {
            if (ludo::WebViewHolder* initialized = component.Get()) {
                initialized->options.scrolling = false;
            }
            GameManager::DebugLog("Initialized Comnplete");
        });
        // Only a pointer is captured: the compiler may destroy a temporary of a co_await expression
        // twice, which a captured handle would not survive.
        co_await ludo::WaitUntil([this] {
            // A vanished or unavailable holder ends the wait too; otherwise the routine would hang
            // here. WireWebView then deals with what is missing and asks the player.
            const ludo::WebViewHolder* waiting = webViewComponent.Get();
            return waiting == nullptr || waiting->IsInitialized() || waiting->Unavailable();
        });
    }
    WireWebView();
    if (ludo::WebViewHolder* holder = component.Get()) {
        holder->options.native2DMode = true;
        holder->options.nativeOnScreenKeyboard = true;
        holder->options.keyboard = true;
    }
    Invoke("Start0000", 1.0, [this] { Start0000(); });
}

// Connects the view's events to this object. It may run several times, since OK in either alert
// calls it again. callback001 runs before the view is checked, so a retry for a missing view calls
// it once more, and the callback has to bear that.
void WebViewManager::WireWebView() {
    ludo::WebViewHolder* holder = webViewComponent.Get();
    if (holder == nullptr) {
        Alert("ALERT!", "Web page is not load due to some internal error and null please try again?",
              ludo::Guarded(this, [this](bool ok) {
                  if (!ok) {
                      return;
                  }
                  // The stored handle no longer leads to a holder, so the scene is searched for
                  // another. If there is none, the next call shows the same alert again.
                  if (auto* found = Loop().FindObjectOfType<ludo::WebViewHolder>()) {
                      webViewComponent = ludo::MakeHandle(found);
                  }
                  WireWebView();
              }));
        return;
    }
    if (callback001) {
        // A copy: the callback may load a page, which replaces it.
        auto ready = callback001;
        ready();
    }
    ludo::WebView* view = View();
    if (view == nullptr) {
        Alert("ALERT!", "Web page is not load due to some internal error please try again?",
              ludo::Guarded(this, [this](bool ok) {
                  if (ok) {
                      WireWebView();
                  }
              }));
        return;
    }
    GameManager::DebugLog("Is Initialized Done.");
    // Uses no member, so it goes without Guarded, unlike the handlers below that capture `this`.
    view->OnConsoleMessage([](const std::string& source, const std::string& message) {
        GameManager::DebugLog("Console:- " + source + " " + message);
    });
    view->OnMessage(ludo::Guarded(
        this, [this](const std::string& text, const std::string& origin) { OnPageMessage(text, origin); }));
    view->OnLoadProgress(ludo::Guarded(
        this, [this](ludo::WebViewLoadKind kind, const std::string&) { OnLoadProgress(kind); }));
    view->OnLoadFailed(ludo::Guarded(
        this, [this](const std::string& url, const std::string& error) { PageLoadFailed(url, error); }));
    // A navigation that the view blocks, such as a link to an outside site, goes to the system if
    // its address is http or https.
    view->OnNavigationBlocked(ludo::Guarded(this, [this](const std::string& url) { OpenWithSystem(url); }));
    if (view->SupportsNative2DMode()) {
        holder->options.nativeZoom = false;
    }
    GameManager::DebugLog("Uri:- " + uri);
}

void WebViewManager::ActionWork(std::function<void(bool)> newAction) {
    action = std::move(newAction);
}

void WebViewManager::OnLoadProgress(ludo::WebViewLoadKind kind) {
    if (kind != ludo::WebViewLoadKind::Finished) {
        return;
    }
    // Without this the timeout alert would appear over a page that has loaded.
    CancelInvoke("PageLoadTimedOut");
    if (ludo::WebViewHolder* holder = webViewComponent.Get()) {
        holder->Object().SetActive(true);
    }
    // Each finished load comes through here, a "Refresh" included, so a reloaded page gets its
    // version and login again.
    Invoke("LoadCookies", 0.2, [this] { LoadCookies(); });
}

// Puts the loader over the page. The timeout is not cancelled, so if it is still pending, its
// alert offers the player the retry.
void WebViewManager::PageLoadFailed(const std::string& /*url*/, const std::string& /*error*/) {
    if (GameManager::Instance != nullptr) {
        if (ludo::ViewObject* loader = GameManager::Instance->Loader_Obj.Get()) {
            loader->SetActive(true);
        }
    }
    GameManager::DebugLog(" Page Load Failed...");
}

void WebViewManager::PageLoadTimedOut() {
    ludo::Log::Warning("The lobby page did not load within " +
                       std::to_string(static_cast<int>(kPageLoadTimeout)) + " s: " + uri);
    ModalAlert* alert = ModalAlert::ShowOnRoot();
    if (alert == nullptr) {
        return;
    }
    // As the start-up's failed download: the reason and OK only, which tries again.
    alert->ShowMessage_WithOk("Whoops!", kPageLoadTimeoutText, ludo::Guarded(this, [this](bool) {
                                  // The clock starts again before the load, so a second attempt
                                  // that hangs comes back to this alert.
                                  Invoke("PageLoadTimedOut", kPageLoadTimeout,
                                         [this] { PageLoadTimedOut(); });
                                  if (ludo::WebView* view = View()) {
                                      view->LoadUrl(uri);
                                  } else if (ludo::WebViewHolder* holder = webViewComponent.Get()) {
                                      // There is no view to load into yet, so the address is left
                                      // with the holder as its initial one.
                                      holder->options.initialUrl = uri;
                                  }
                              }));
}

void WebViewManager::Start0000() {
    if (ludo::WebViewHolder* holder = webViewComponent.Get()) {
        holder->options.visible = true;
    }
    // The page is made visible first and the loader closes a moment later, so there is a page
    // behind the cover when it goes.
    Invoke("ReferashNext_", 0.01, [this] { ReferashNext_(); });
}

void WebViewManager::ReferashNext_() {
    if (GameManager::Instance == nullptr) {
        return;
    }
    // The page is up: the frozen frame of a game left for the lobby is no longer needed.
    GameManager::Instance->DestoryScreenShot();
    if (ludo::ViewObject* object = GameManager::Instance->Loader_Obj.Get()) {
        if (auto* loader = object->GetComponent<Loader>()) {
            loader->Close();
        }
    }
}

// Gives null when the holder is gone or has no view yet. The holder owns the view, so callers
// fetch the pointer anew each time and do not store it.
ludo::WebView* WebViewManager::View() const {
    const ludo::WebViewHolder* holder = webViewComponent.Get();
    return holder != nullptr ? holder->webView.get() : nullptr;
}

bool WebViewManager::IsUsable() const {
    const ludo::WebView* view = View();
    // A disposed view can still be held by its holder, so a non-null pointer alone is not enough.
    return view != nullptr && !view->IsDisposed();
}

bool WebViewManager::HasWebView() const {
    return IsUsable();
}

void WebViewManager::RunScript(const std::string& script) {
    // Raw leaves carriesCredentials false, so Run makes no origin check for such a script. Texts
    // with user data belong in the PageScript methods that set the mark.
    Run(PageScript::Raw(script));
}

// Returns false when nothing was run: there is no live view, or a call with credentials met a page
// outside the local server. True means that the script was handed to the view, not that the page
// function succeeded.
bool WebViewManager::Run(const PageScript& call) {
    ludo::WebView* view = View();
    if (view == nullptr || view->IsDisposed()) {
        return false;
    }
    // The address is read at the moment of the call, since the view may have moved to another page
    // after the caller was started.
    if (call.carriesCredentials && !LocalPageOrigin::Holds(view->Url())) {
        ludo::Log::Warning("The page " + call.name + " call was not made: the page is not the app's own");
        return false;
    }
    view->ExecuteJavaScript(call.script);
    if (ludo::RunObserver* observer = ludo::RunObserver::Current()) {
        // The observer gets the name and the printable arguments but not the script text, which
        // would contain the secrets.
        observer->OnScript(call.name, call.printableArgs);
    }
    return true;
}

void WebViewManager::LoadCookies() {
    RequestResponseModel::Version_Data version;
    version.version = appVersion;
    // Sent before the login is looked at, so a page without a user gets the version too.
    Run(PageScript::SetApkVersion(TzCommon::Functions::ToJsonString(version)));
    if (!IsUsable() || GameManager::Instance == nullptr) {
        return;
    }
    GameManager& root = *GameManager::Instance;
    std::string userText = TzPreference::getLoggedInData();
    if (!userText.empty()) {
        auto user = TzCommon::Functions::ToObj_FromJson<RequestResponseModel::LoginResponse>(userText);
        if (user) {
            // The record handed to the page carries the reference stored from a payment link, or
            // "" where no link handler exists. The text is then written anew, so that it holds
            // this field.
            user->addCashTxnId =
                ProcessDeepLinkMngr::Instance != nullptr ? ProcessDeepLinkMngr::Instance->UrlFXValue : "";
            userText = TzCommon::Functions::ToJsonString(*user);
            root.authHeader = BasicAuthHeader(*user);
        }
        // Assigned even when the stored text could not be read: the empty result then leads to the
        // branch below that clears the page's store.
        root.tempLoginResponse = user;
    }
    if (root.tempLoginResponse) {
        // The token and the details are in the page's store before navigateToDashboard runs, so
        // the dashboard finds them when it opens.
        Run(PageScript::SetAuthToken(TzCommon::Functions::ToJsonString(root.tempLoginResponse->authToken)));
        Run(PageScript::SetUserDetails(userText));
        Run(PageScript::NavigateToDashboard(userText));
    } else {
        Run(PageScript::ClearDataFromStore());
    }
}

void WebViewManager::LogPageData(const std::string& type, const std::string& text) const {
    if (!GameManager::Debugging()) {
        return;
    }
    // These payloads carry the user's secrets, the launch record or a payment address.
    if (type == "UpdateObject" || type == "JoinTable" || type == "OpenPaymentPage") {
        return;
    }
    // A message of 50000 characters is logged as its first 64 and the note "(50000 characters)".
    if (type == "UpdateDownloadUri" && text.size() > kLoggedPictureChars) {
        GameManager::DebugLog("Data:- " + text.substr(0, kLoggedPictureChars) + "... (" +
                              std::to_string(text.size()) + " characters)");
        return;
    }
    GameManager::DebugLog("Data:- " + text);
}

void WebViewManager::ClickSound() const {
    if (TzSoundManager::Instance != nullptr) {
        TzSoundManager::Instance->Click_Sound();
    }
}

void WebViewManager::StartPermissions() {
    // Several page messages come here. While a walk still waits for an answer, no second one
    // starts, so prompts do not pile up. After it has ended, the next message begins a new walk,
    // which passes over what is already granted.
    if (!IsRoutineRunning(permissionWalk_)) {
        permissionWalk_ = StartRoutine(AskForPermissions());
    }
}

// Handles one JSON message of the page, with `type` choosing the branch; an unknown type does
// nothing. Both the reported origin and the view's present address must be local, so a message
// from a foreign frame is dropped, and so is one that arrives after the view has moved elsewhere.
void WebViewManager::OnPageMessage(const std::string& text, const std::string& origin) {
    const ludo::WebView* view = View();
    if (!LocalPageOrigin::Matches(origin) || view == nullptr || !LocalPageOrigin::Holds(view->Url())) {
        ludo::Log::Warning("A page message from " +
                           (origin.empty() ? std::string("an unknown origin") : origin) +
                           " was dropped: only the app's own pages may talk to it");
        return;
    }
    auto response = CommonWebViewResponse::ToObj_FromJson<CommonWebViewResponse>(text);
    if (!response || response->type.empty()) {
        return;
    }
    const std::string& type = response->type;
    const std::string& message = response->message;
    GameManager::DebugLog("Path:- " + type);
    LogPageData(type, text);
    GameManager* root = GameManager::Instance;

    if (type == "StartReadingOTP") {
        if (auto* receiver = Object().GetComponentInChildren<SmsReceiver>(true)) {
            receiver->SmsReciverStart();
        }
    } else if (type == "UpdateObject") {
        TzPreference::saveLoggedInData(message);
        auto user = TzCommon::Functions::ToObj_FromJson<RequestResponseModel::LoginResponse>(message);
        if (!user || root == nullptr) {
            return;
        }
        root->tempLoginResponse = user;
        // Derived from the login's number and key, so it changes together with tempLoginResponse.
        root->authHeader = BasicAuthHeader(*user);
    } else if (type == "DashboardLanding") {
        // A payment made through the payment scene goes first; a reference from a link keeps
        // isExit and waits for a later landing. Each flag is cleared before Run, so the status
        // page does not open again at the next landing.
        if (root != nullptr && root->isPayment) {
            root->isPayment = false;
            Run(PageScript::OpenPaymentStatusPage(root->paymentTransactionId));
        } else if (ProcessDeepLinkMngr::Instance != nullptr && ProcessDeepLinkMngr::Instance->isExit) {
            ProcessDeepLinkMngr::Instance->isExit = false;
            Run(PageScript::OpenPaymentStatusPage(ProcessDeepLinkMngr::Instance->UrlFXValue));
        }
    } else if (type == "OpenPaymentPage") {
        ClickSound();
        OpenPaymentPage(message);
    } else if (type == "SocialShare") {
        StartPermissions();
        ClickSound();
        ShareText(message, "");
    } else if (type == "UpdateShowUrl") {
        StartPermissions();
        ClickSound();
        OpenWithSystem(message);
    } else if (type == "UpdateShowUri") {
        StartPermissions();
        ClickSound();
        OpenUri(message);
    } else if (type == "UpdateDownloadUri") {
        ClickSound();
        StartPermissions();
        DownloadUri(message);
    } else if (type == "JoinTable") {
        // The launch record is read before the lobby is taken down: a launch that cannot be read must
        // leave the player in a working lobby, not in front of a destroyed page.
        auto launch = TzCommon::Functions::ToObj_FromJson<GameManager::GameInfo_Response>(message);
        if (!launch) {
            ludo::Log::Error("The page's table launch could not be read; the lobby stays");
            return;
        }
        ludo::WebViewHolder* holder = webViewComponent.Get();
        if (holder != nullptr) {
            holder->options.visible = false;
        }
        // Pending calls such as the page timeout or LoadCookies belong to the web view that is
        // about to go and must not fire during the game.
        CancelInvoke();
        if (holder != nullptr) {
            holder->Object().Destroy();
        }
        if (TzSoundManager::Instance != nullptr) {
            TzSoundManager::Instance->Viberate();
        }
        if (root != nullptr) {
            // A flag left set would make the next landing in the lobby open the status of an old
            // payment.
            root->isPayment = false;
            // Stored before the action runs, because the action changes to the game scene.
            root->gameInfo_responnse = launch;
        }
        if (ludo::WebView* loading = View()) {
            loading->StopLoad();
        }
        if (action) {
            // A copy, so that the function being run stays whole even if `action` is replaced
            // during the call.
            auto launchGame = action;
            launchGame(true);
        }
    } else if (type == "Close") {
        if (root != nullptr) {
            root->QuitApplication();
        }
    } else if (type == "Logout") {
        // The page's store, the saved login and the copies in memory are emptied first and the
        // page is refreshed last. A reload then finds no login in LoadCookies and stays signed
        // out.
        Run(PageScript::ClearDataFromStore());
        TzPreference::removeLoggedInData();
        if (root != nullptr) {
            root->tempLoginResponse = nullptr;
            // The header is built from the user's secret key; it must not outlive the login.
            root->authHeader.clear();
        }
        Run(PageScript::RefreshPageAfterLogout());
    } else if (type == "Refresh") {
        if (ludo::WebView* view = View()) {
            // Loads the address set by the last LoadPageAsync, not the one the view shows at
            // present.
            view->LoadUrl(uri);
        }
        GameManager::DebugLog("RefershPageurl : " + uri);
    } else if (type == "DocumentReady") {
        GameManager::DebugLog("DocumentReady");
    } else if (type == "GameHistory") {
        // A message of this client's own: the page asks for the games the hand history keeps.
        Run(PageScript::ShowGameHistory(HandHistory::InDataFolder().ListJson()));
    } else if (type == "GetLocation") {
        SendLocation();
    }
}

void WebViewManager::SendLocation() {
    GameManager* root = GameManager::Instance;
    LocationManager* location = root != nullptr ? root->locationManager.Get() : nullptr;
    if (location == nullptr) {
        ludo::Log::Warning("The page asked for the location; this app has no location component");
        return;
    }
    // The fix may take the permission prompt, the location dialog and up to 20 s of the service; the
    // page that asked may be gone by then, which Run tells.
    location->GetLocation(ludo::Guarded(this, [this](const LocationManager::LocationData& fix) {
        Run(PageScript::OnLocationReceived(TzCommon::Functions::ToJsonString(fix)));
    }));
}

// Takes a picture of the page before leaving it, because the payment scene shows the loader's
// texture behind its back button. The scene change waits in the callback until the picture is
// done.
void WebViewManager::OpenPaymentPage(const std::string& message) {
    GameManager* root = GameManager::Instance;
    ludo::ViewObject* loaderObject = root != nullptr ? root->Loader_Obj.Get() : nullptr;
    if (loaderObject == nullptr) {
        ludo::Log::Error("Loader: the web view is missing or not initialised; no screenshot taken.");
        return;
    }
    // Activated before the capture, as the loader does the work and covers the page meanwhile.
    loaderObject->SetActive(true);
    auto* loader = loaderObject->GetComponent<Loader>();
    if (loader == nullptr) {
        return;
    }
    const ludo::WebViewHolder* holder = webViewComponent.Get();
    // Passed as a shared pointer, so the view can be kept alive while the picture is being taken.
    std::shared_ptr<ludo::WebView> view = holder != nullptr ? holder->webView : nullptr;
    loader->ScreenShot_AndroidIOSAsync(
        view, ludo::Guarded(this, [this, message] {
            auto payment = TzCommon::Functions::ToObj_FromJson<GameManager::TransactionData>(message);
            GameManager* app = GameManager::Instance;
            if (!payment || app == nullptr) {
                return;
            }
            // These three must be set before the scene loads: Payment reads paymentUrl in its
            // Start, and the next "DashboardLanding" uses the flag and the transaction id.
            app->isPayment = true;
            app->paymentUrl = payment->intentUrl;
            app->paymentTransactionId = payment->paymentTransactionRefId;
            Loop().Scenes().LoadScene("PaymentScene", ludo::LoadSceneMode::Single);
        }));
}

// Page messages, blocked navigations and the fallback of OpenUri all pass through this check
// before an address reaches the system.
void WebViewManager::OpenWithSystem(const std::string& url) {
    if (!OpensOutside(url)) {
        ludo::Log::Warning("Only http and https addresses are opened with the system");
        return;
    }
    if (const auto& intents = ludo::PlatformServices::Current().intents) {
        intents->OpenUrl(url);
    }
}

void WebViewManager::OpenUri(const std::string& url) {
    const auto& intents = ludo::PlatformServices::Current().intents;
    // The activity is offered the address first, whatever its scheme. If it does not take it,
    // OpenWithSystem applies its own check, so an address that is not http or https ends in a
    // warning.
    if (!intents || !intents->CallActivityMethod("makePayment", url)) {
        OpenWithSystem(url);
    }
    GameManager::DebugLog("UpdateShowUri :- " + url);
}

void WebViewManager::DownloadUri(const std::string& base64Picture) {
    // Measured on the text before decoding, which bounds the memory used: four Base64 characters
    // carry three bytes, so the picture is at most about three quarters of the limit.
    if (base64Picture.size() > kMaxPictureText) {
        ludo::Log::Warning("The picture for the download folder is too large; nothing was written");
        return;
    }
    const ludo::Base64::Decoded decoded = ludo::Base64::Decode(base64Picture);
    if (!decoded.ok) {
        return;
    }
    ludo::Picture picture;
    std::string error;
    // The signature is the cheap test and comes first; the full decoding then shows that the rest
    // can be read. The decoded picture is not used further, as the file receives the original
    // bytes.
    if (!IsPng(decoded.bytes) || !ludo::PictureDecoder().Decode(decoded.bytes, picture, error)) {
        ludo::Log::Warning("The picture for the download folder is no PNG picture; nothing was written");
        return;
    }
    const std::filesystem::path folder = ludo::DownloadFolder::Path();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // A folder that already exists is no error. After a real one the write is still tried and
    // reports its own failure.
    if (ignored) {
        ludo::Log::Info("Cannot create " + folder.string() + ": " + ignored.message());
    }
    // The name is fixed, so a new picture takes the place of the one before.
    if (!WritePicture(folder / kPictureFileName, decoded.bytes, error)) {
        ludo::Log::Error("Cannot write " + (folder / kPictureFileName).string() + ": " + error);
    }
}

void WebViewManager::ShareText(const std::string& text, const std::string& packageName) {
    // "SocialShare" passes no package and so goes straight to the chooser. A named package falls
    // back to it when the share is not accepted.
    if (packageName.empty()) {
        ShowChooser(text);
        return;
    }
    const auto& intents = ludo::PlatformServices::Current().intents;
    if (!intents || !intents->ShareWithPackage(text, packageName)) {
        ShowChooser(text);
    }
}

void WebViewManager::ShowChooser(const std::string& text) {
    if (const auto& intents = ludo::PlatformServices::Current().intents) {
        intents->ShowShareChooser(text, kChooserTitle);
    }
}

void WebViewManager::CellJavaScript_OTP(const std::string& otp) {
    // Called by SmsReceiver, perhaps long after the page asked. The call carries credentials, so
    // Run drops the code if another site's page is showing by then.
    Run(PageScript::SubmitOtp(otp));
}

ludo::Routine WebViewManager::AskForPermissions() {
    for (const char* permission : kPermissions) {
        const auto& permissions = ludo::PlatformServices::Current().permissions;
        // A permission already granted is passed over without a prompt; without a permission
        // service the whole list is passed over.
        if (!permissions || permissions->HasUserAuthorizedPermission(permission)) {
            continue;
        }
        // The player's answer is final: a refusal ends the walk, and the later permissions are not asked.
        auto answer = std::make_shared<std::optional<bool>>();
        // The callback shares ownership of the answer, so a late reply still has somewhere to
        // write if this routine has ended.
        permissions->RequestUserPermission(permission, [answer](bool granted) { *answer = granted; });
        const std::optional<bool>* answered = answer.get();
        auto decided = ludo::WaitUntil([answered, permission] {
            const auto& asked = ludo::PlatformServices::Current().permissions;
            // The wait also ends when the service disappears or the permission turns out to be
            // granted without a reply, so the walk cannot hang on a missing callback.
            return answered->has_value() || !asked || asked->HasUserAuthorizedPermission(permission);
        });
        co_await decided;
        // A missing answer is not a refusal: the walk goes on to the next permission.
        if (answer->has_value() && !**answer) {
            GameManager::DebugLog(std::string("Permission refused: ") + permission);
            co_return;
        }
    }
}

// Leads from a game back to the lobby in a fixed order: hide the object passed in, freeze the last
// frame, show the loader, load the lobby scene. The frame is taken before the loader appears, so
// the loader is not in the picture.
ludo::Routine WebViewManager::ReferashPage(ludo::Handle<ludo::ViewObject> ClosingLoader_Obj) {
    if (ludo::ViewObject* closing = ClosingLoader_Obj.Get()) {
        closing->SetActive(false);
    }
    // The game's last frame stays on screen as an overlay while the lobby takes its place; the lobby
    // removes it once its page is up again.
    if (GameManager* root = GameManager::Instance) {
        ludo::Routine shot = root->ShowScreenShot();
        co_await shot;
    }
    // Looked up again because GameManager may have gone while the screenshot was awaited.
    if (GameManager::Instance != nullptr) {
        if (ludo::ViewObject* loader = GameManager::Instance->Loader_Obj.Get()) {
            loader->SetActive(true);
        }
    }
    ludo::Routine load = TzConstants::Scene::LoadYourScene(
        "MainDashBoard", ClosingLoader_Obj, ludo::Guarded(this, [this](bool /*loaded*/) {
            // Keeps a second report of the load from starting another pair of timers while the
            // first is pending; ReferashNext clears the mark.
            if (!inputValue) {
                inputValue = true;
                Invoke("ReferashNext", 2.0, [this] { ReferashNext(); });
                // One second after ReferashNext, so the page has been asked for the wallet before
                // the loader closes and the frozen frame goes.
                Invoke("ReferashNext_", 3.0, [this] { ReferashNext_(); });
            }
        }));
    co_await load;
}

void WebViewManager::ReferashNext() {
    inputValue = false;
    // The balance may have changed in the game, so the page is told to fetch it again. If no view
    // is up yet, Run returns false and nothing is asked.
    Run(PageScript::GetWalletDetails());
}
