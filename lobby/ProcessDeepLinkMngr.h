#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

// Catches the app links with which the payment provider sends the player back: a link of the app's own
// scheme whose query holds the key "AddCash" with the payment reference. In the lobby the page shows the
// payment's status at once; elsewhere the reference waits for the lobby's next landing.
class ProcessDeepLinkMngr : public ludo::Behaviour {
  public:
    // The app's own link scheme; links of any other scheme are ignored.
    static constexpr const char* kScheme = "ludo";
    // A payment reference longer than this is refused.
    static constexpr std::size_t kMaxReferenceLength = 64;

    static ProcessDeepLinkMngr* Instance;

    std::string deeplinkURL;
    std::string UrlFX;
    std::string UrlFXValue;
    bool isExit = false;

    ProcessDeepLinkMngr();
    ~ProcessDeepLinkMngr() override;

    void Start() override;
    void onDeepLinkActivated(const std::string& url);

    // A short plain token: letters, digits, '.', '_' and '-'.
    static bool IsPlainReference(const std::string& value);
};
