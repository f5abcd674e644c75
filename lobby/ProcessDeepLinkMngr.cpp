/*
 * Receives app links, checks them and passes a payment reference on to the lobby page. The active
 * scene decides the way: the payment scene is replaced by the lobby, the lobby page opens the
 * payment status at once, and in other scenes the reference is stored with isExit set. The web
 * view host picks a stored reference up at the page's next "DashboardLanding".
 */
#include "lobby/ProcessDeepLinkMngr.h"

#include "app/GameManager.h"
#include "lobby/PageScript.h"
#include "lobby/WebViewManager.h"
#include "platform/AppLinks.h"
#include "platform/Log.h"
#include "platform/PlatformServices.h"
#include "platform/codec/Uri.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

ProcessDeepLinkMngr* ProcessDeepLinkMngr::Instance = nullptr;

ProcessDeepLinkMngr::ProcessDeepLinkMngr() {
    Instance = this;
}

ProcessDeepLinkMngr::~ProcessDeepLinkMngr() {
    // A newer object may already have taken Instance over; the end of the older one must not clear
    // it.
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool ProcessDeepLinkMngr::IsPlainReference(const std::string& value) {
    if (value.empty() || value.size() > kMaxReferenceLength) {
        return false;
    }
    for (char c : value) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        // Plain ASCII ranges keep the result free of the locale, and the bytes of a non-ASCII
        // UTF-8 letter are refused.
        if (!letter && !digit && c != '.' && c != '_' && c != '-') {
            return false;
        }
    }
    return true;
}

void ProcessDeepLinkMngr::Start() {
    const auto& links = ludo::PlatformServices::Current().appLinks;
    if (!links) {
        deeplinkURL = "[none]";
        return;
    }
    links->OnDeepLinkActivated(
        ludo::Guarded(this, [this](const std::string& url) { onDeepLinkActivated(url); }));
    // The link that opened the app is read here as well, apart from those that reach the callback
    // later.
    const std::string opened = links->AbsoluteUrl();
    if (!opened.empty()) {
        onDeepLinkActivated(opened);
    } else {
        deeplinkURL = "[none]";
    }
}

void ProcessDeepLinkMngr::onDeepLinkActivated(const std::string& url) {
    deeplinkURL = url;
    // A quick filter on the whole text; the loop below still compares the key itself.
    if (url.empty() || url.find("AddCash") == std::string::npos) {
        return;
    }
    const auto link = ludo::Uri::Parse(url);
    if (!link || link->scheme != kScheme) {
        ludo::Log::Warning("An app link of another scheme than the app's own was ignored");
        return;
    }
    ludo::SceneManager& scenes = Loop().Scenes();
    const std::string active = scenes.ActiveScene().Name();
    // The reference in the link is not needed here: GameManager still holds the transaction id
    // with isPayment set, and the lobby's landing opens the status page from those.
    if (active == "PaymentScene") {
        if (GameManager::Instance != nullptr) {
            if (ludo::ViewObject* loader = GameManager::Instance->Loader_Obj.Get()) {
                loader->SetActive(false);
            }
        }
        scenes.LoadScene("MainDashBoard", ludo::LoadSceneMode::Single);
        return;
    }
    for (const auto& [key, value] : link->QueryPairs()) {
        if (key != "AddCash") {
            continue;
        }
        if (!IsPlainReference(value)) {
            ludo::Log::Warning("A payment link with a reference that is no plain token was ignored");
            // Goes on to the next pair, so a bad reference does not hide a good one after it.
            // Among several good ones the last stays stored.
            continue;
        }
        if (active == "MainDashBoard") {
            if (WebViewManager::Instance != nullptr) {
                WebViewManager::Instance->Run(PageScript::OpenPaymentStatusPage(value));
            }
        } else {
            UrlFX = key;
            UrlFXValue = value;
            isExit = true;
        }
    }
}
