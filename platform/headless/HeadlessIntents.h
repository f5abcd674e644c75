#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Intents.h"

namespace ludo {

// Records what the app asked of the device. Addresses other than http and https are refused as the
// desktop refuses them; a host activity answers only for the methods listed in `activityMethods`.
class HeadlessIntents : public Intents {
  public:
    struct Share {
        std::string text;
        // The chooser's title, or the package shared with.
        std::string target;
        bool chooser = true;
        friend bool operator==(const Share&, const Share&) = default;
    };

    bool OpenUrl(const std::string& url) override;
    bool ShowShareChooser(const std::string& text, const std::string& title) override;
    bool ShareWithPackage(const std::string& text, const std::string& packageName) override;
    bool CallActivityMethod(const std::string& method, const std::string& argument) override;
    bool OpenCustomTab(const std::string& url) override;
    bool OpenLocationSettings() override;
    bool OpenAppSettings() override;

    std::vector<std::string> opened;
    std::vector<std::string> refused;
    std::vector<Share> shares;
    std::set<std::string> packages;
    std::set<std::string> activityMethods;
    std::vector<std::pair<std::string, std::string>> activityCalls;
    std::vector<std::string> customTabs;
    int locationSettingsOpened = 0;
    int appSettingsOpened = 0;
};

}  // namespace ludo
