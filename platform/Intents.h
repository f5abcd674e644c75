#pragma once

#include <string>

namespace ludo {

// What the app asks of the rest of the device: open an address with the system, share a text through a
// chooser, call the host activity, open a browser tab over the app and open the settings pages. Each
// returns false when the device could not do it.
class Intents {
  public:
    virtual ~Intents() = default;

    // Only http and https addresses are opened; anything else is refused.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Shares `text` through the device's chooser with the given title ("Share via").
    virtual bool ShowShareChooser(const std::string& text, const std::string& title) = 0;
    // Shares `text` straight with one app; false when no such app answers.
    virtual bool ShareWithPackage(const std::string& text, const std::string& packageName) = 0;
    // Calls a method of the host activity with one text argument; false when it has no such method.
    virtual bool CallActivityMethod(const std::string& method, const std::string& argument) = 0;
    // Opens `url` in a browser tab over the app.
    virtual bool OpenCustomTab(const std::string& url) = 0;
    virtual bool OpenLocationSettings() = 0;
    virtual bool OpenAppSettings() = 0;
};

}  // namespace ludo
