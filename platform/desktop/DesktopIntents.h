#pragma once

#include <functional>
#include <string>

#include "platform/Intents.h"

namespace ludo {

// The device's intents on the desktop: addresses open in the desktop's default handler (the browser for
// web addresses, the mail program for mail), a share goes through a small "Share via" chooser that
// copies the text or writes it into a new mail, and the browser tab of a payment is the system browser.
// There is no host activity, no app to share with by name and no settings page for the app.
class DesktopIntents : public Intents {
  public:
    // Opens one address with the desktop; false when it could not.
    using Launcher = std::function<bool(const std::string& uri)>;

    DesktopIntents();
    explicit DesktopIntents(Launcher launcher);

    bool OpenUrl(const std::string& url) override;
    bool ShowShareChooser(const std::string& text, const std::string& title) override;
    bool ShareWithPackage(const std::string& text, const std::string& packageName) override;
    bool CallActivityMethod(const std::string& method, const std::string& argument) override;
    bool OpenCustomTab(const std::string& url) override;
    bool OpenLocationSettings() override;
    bool OpenAppSettings() override;

    // The chooser's two ways.
    bool CopyText(const std::string& text);
    bool MailText(const std::string& text);

    static bool LaunchWithDesktop(const std::string& uri);

  private:
    Launcher launcher_;
};

}  // namespace ludo
