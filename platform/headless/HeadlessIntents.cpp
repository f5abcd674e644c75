/*
 * Answers each request from public lists that the caller fills beforehand or reads afterwards.
 * Links, packages and activity methods can be refused; choosers, custom tabs and settings screens
 * always succeed.
 */
#include "platform/headless/HeadlessIntents.h"

#include "platform/codec/Uri.h"

namespace ludo {

bool HeadlessIntents::OpenUrl(const std::string& url) {
    const auto uri = Uri::Parse(url);
    // Text that does not parse is refused like a foreign scheme, and recorded.
    if (!uri || !uri->IsHttp()) {
        refused.push_back(url);
        return false;
    }
    opened.push_back(url);
    return true;
}

bool HeadlessIntents::ShowShareChooser(const std::string& text, const std::string& title) {
    shares.push_back({text, title, true});
    return true;
}

bool HeadlessIntents::ShareWithPackage(const std::string& text, const std::string& packageName) {
    // An unlisted package leaves no record, so `shares` holds only the shares that succeeded.
    if (!packages.contains(packageName)) {
        return false;
    }
    shares.push_back({text, packageName, false});
    return true;
}

bool HeadlessIntents::CallActivityMethod(const std::string& method, const std::string& argument) {
    if (!activityMethods.contains(method)) {
        return false;
    }
    activityCalls.emplace_back(method, argument);
    return true;
}

bool HeadlessIntents::OpenCustomTab(const std::string& url) {
    customTabs.push_back(url);
    return true;
}

bool HeadlessIntents::OpenLocationSettings() {
    ++locationSettingsOpened;
    return true;
}

bool HeadlessIntents::OpenAppSettings() {
    ++appSettingsOpened;
    return true;
}

}  // namespace ludo
