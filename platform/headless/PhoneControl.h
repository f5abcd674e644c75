#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ludo {

class HeadlessLocationService;
class HeadlessNetworkReachability;
class HeadlessPushService;
class HeadlessSmsRetriever;
class HeadlessWebViewFactory;

// The control channel's commands for the parts a desktop or headless run has no real source of:
// "page TEXT" (a message from the lobby page, headless only), "link URL" (an app link), "sms TEXT",
// "push TITLE|BODY", and headless only "network off|on" (the device's network reported gone or back)
// and "location LATITUDE LONGITUDE" (the fix the location service finds from now on). The client hands
// each control line to Handle; the parts it has not set answer that they are not there.
class PhoneControl {
  public:
    std::shared_ptr<HeadlessWebViewFactory> webViews;
    std::shared_ptr<HeadlessSmsRetriever> sms;
    std::shared_ptr<HeadlessPushService> push;
    std::shared_ptr<HeadlessNetworkReachability> network;
    std::shared_ptr<HeadlessLocationService> location;
    // Delivers an app link to the running app (the headless links, or the desktop's); false when no one
    // listens.
    std::function<bool(const std::string& url)> deliverLink;

    // Whether the line's first word is one of the commands above.
    static bool Handles(const std::string& line);
    // Runs the command; false with `error` when it could not be delivered.
    bool Handle(const std::string& line, std::string& error) const;
};

}  // namespace ludo
