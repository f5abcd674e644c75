#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "app/LobbyWebViewHost.h"
#include "app/TzBaseMono.h"
#include "lobby/PageScript.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ViewObject.h"
#include "platform/engine/WebViewHolder.h"
#include "wire/RequestResponseModel.h"

// The app's end of the web lobby: it points the lobby scene's web view at the local web server, pushes
// the app version and the logged-in user into the page after every finished load, and carries out the
// page's messages (login, logout, a table launch, payments, sharing, links, the QR picture, SMS code
// reading, closing the app). It lives on the application root's object for the whole run; the web view
// it drives belongs to the lobby scene and is new on every visit.
//
// The page is trusted only while it comes from the local web server: messages from any other origin are
// dropped, the scripts that carry the user, its token or an SMS code run only in a page of that origin,
// and the view is fenced in to it (a link elsewhere opens in the system's browser instead).
class WebViewManager : public TzBaseMono, public LobbyWebViewHost {
  public:
    // A picture for the download folder is refused above this size of its Base64 text.
    static constexpr std::size_t kMaxPictureText = 8u * 1024u * 1024u;
    static constexpr const char* kPictureFileName = "QRCodeImg.png";
    static constexpr const char* kChooserTitle = "Share via";
    // A page that has not finished loading this long after LoadPageAsync began is given up on, and the
    // player is offered to try again.
    static constexpr double kPageLoadTimeout = 20;
    static constexpr const char* kPageLoadTimeoutText =
        "The lobby did not load. Check your connection or try again.";

    static WebViewManager* Instance;

    // The lobby scene's web view component; a destroyed one stays here until the next LoadIndex.
    ludo::Handle<ludo::WebViewHolder> webViewComponent;
    std::function<void(bool)> action;
    std::string uri;
    std::function<void()> callback001;
    bool inputValue = false;
    // The installed version of the app, handed to the page as {"version": ...}.
    std::string appVersion = "1.0";

    WebViewManager();
    ~WebViewManager() override;

    void LoadIndex(ludo::Handle<ludo::WebViewHolder> component, std::function<void()> callback);
    ludo::Routine LoadPageAsync(std::string pageName, std::function<void()> pageAction);
    // Wires the web view's events once it exists, or tells the player why it cannot.
    void WireWebView();
    void ActionWork(std::function<void(bool)> newAction);

    void LoadCookies();
    void OpenPaymentPage(const std::string& message);
    void OpenUri(const std::string& url);
    void DownloadUri(const std::string& base64Picture);
    void ShareText(const std::string& text, const std::string& packageName);
    void ShowChooser(const std::string& text);
    void CellJavaScript_OTP(const std::string& otp);
    ludo::Routine AskForPermissions();
    // The way back from a game: freezes the game's last frame, shows the loader, puts the lobby in
    // place of the game and refreshes the page's wallet 2 s later.
    ludo::Routine ReferashPage(ludo::Handle<ludo::ViewObject> ClosingLoader_Obj);
    void ReferashNext();
    void ReferashNext_();
    void Start0000();
    void PageLoadFailed(const std::string& url, const std::string& error);

    // The bridge: one message text from the page, with the origin it came from.
    void OnPageMessage(const std::string& text, const std::string& origin);
    void OnLoadProgress(ludo::WebViewLoadKind kind);

    // The component exists, its web view has been created and is not disposed.
    bool IsUsable() const;
    // Runs a page function if the web view is usable (and, for one that carries credentials, only in a
    // page of the local origin); false when it did not run.
    bool Run(const PageScript& call);

    // LobbyWebViewHost.
    bool HasWebView() const override;
    void RunScript(const std::string& script) override;

    // "http://" + host + ":" + port + "/" + page of the local web server.
    static std::string PageUrl(const std::string& pageName);
    // "Basic " + Base64 of the ISO-8859-1 bytes of countryCode ":" mobileNumber ":" secretKey.
    static std::string BasicAuthHeader(const RequestResponseModel::LoginResponse& user);
    // Whether a link that the view refused may go to the system's browser: http and https only.
    static bool OpensOutside(const std::string& url);

  private:
    ludo::WebView* View() const;
    void OpenWithSystem(const std::string& url);
    void LogPageData(const std::string& type, const std::string& text) const;
    void ClickSound() const;
    void StartPermissions();
    void SendLocation();
    // Shows the "Whoops!" retry when the page is still not loaded; OK loads it again.
    void PageLoadTimedOut();

    // The permission walk under way, if any: one at a time, so page messages that follow each other
    // quickly neither ask twice nor leave walks waiting behind it.
    std::uint64_t permissionWalk_ = 0;
};
