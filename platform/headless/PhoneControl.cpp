/*
 * Turns text command lines into events on the scripted devices. Handles tells whether the first
 * word is a command known here; Handle splits the line, passes the rest to the matching device and
 * reports whether it was taken. A device pointer may be null, in which case its command fails with
 * a message.
 */
#include "platform/headless/PhoneControl.h"

#include <charconv>
#include <cmath>

#include "platform/headless/HeadlessLocationService.h"
#include "platform/headless/HeadlessNetworkReachability.h"
#include "platform/headless/HeadlessPushService.h"
#include "platform/headless/HeadlessSmsRetriever.h"
#include "platform/headless/HeadlessWebViewFactory.h"

namespace ludo {
namespace {

// The command word and the rest of the line after one space, kept exactly (the text may hold spaces).
std::pair<std::string, std::string> Split(const std::string& line) {
    // "push Sale|Half off" gives "push" and "Sale|Half off"; a line without a space gives an empty
    // rest.
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) {
        return {line, ""};
    }
    return {line.substr(0, space), line.substr(space + 1)};
}

// "LATITUDE LONGITUDE" in degrees, each in its range; the service runs with that fix from now on, and a
// start that is still waiting for one gets it.
bool SetFix(HeadlessLocationService& location, const std::string& text) {
    const std::size_t space = text.find(' ');
    if (space == std::string::npos) {
        return false;
    }
    // The whole part must be a number: "52.5x" stops early and fails, and so does a second space,
    // since from_chars skips no blanks. The finite check matters because "nan" parses and would
    // pass the range comparisons below.
    const auto number = [](std::string_view part, float& value) {
        const auto result = std::from_chars(part.data(), part.data() + part.size(), value);
        return result.ec == std::errc{} && result.ptr == part.data() + part.size() && std::isfinite(value);
    };
    LocationService::Reading reading;
    const std::string_view all(text);
    if (!number(all.substr(0, space), reading.latitude) ||
        !number(all.substr(space + 1), reading.longitude) || std::abs(reading.latitude) > 90 ||
        std::abs(reading.longitude) > 180) {
        return false;
    }
    // Reached only when both numbers are good, so a bad line leaves the earlier fix as it was.
    location.reading = reading;
    location.statusAfterStart = LocationService::Status::Running;
    // A stopped service stays stopped; its next Start goes straight to running.
    if (location.status == LocationService::Status::Initializing) {
        location.status = LocationService::Status::Running;
    }
    return true;
}

}  // namespace

// These words must match the branches of Handle.
bool PhoneControl::Handles(const std::string& line) {
    const std::string word = Split(line).first;
    return word == "page" || word == "link" || word == "sms" || word == "push" || word == "network" ||
           word == "location";
}

bool PhoneControl::Handle(const std::string& line, std::string& error) const {
    // Each known command sets `error` on success as well, to empty, so an old message does not
    // linger.
    const auto [word, text] = Split(line);
    bool delivered = false;
    if (word == "page") {
        delivered = webViews && webViews->PostPageMessage(text);
        error = delivered ? "" : "no lobby page is open";
    } else if (word == "link") {
        delivered = deliverLink && deliverLink(text);
        error = delivered ? "" : "no one listens for app links";
    } else if (word == "sms") {
        delivered = sms && sms->Deliver(text);
        error = delivered ? "" : "no one listens for SMS";
    } else if (word == "push") {
        delivered = push && push->DeliverNotification(text);
        error = delivered ? "" : "no one listens for push messages";
    } else if (word == "network") {
        delivered = network && (text == "off" || text == "on");
        if (delivered) {
            network->SetAnswer(text == "on" ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable);
        }
        // Tells a wrong argument from an absent device; "network" alone has an empty text and gets
        // the first message.
        error = delivered ? ""
                : network ? "network wants off or on"
                          : "the device's network is not scripted here";
    } else if (word == "location") {
        delivered = location && SetFix(*location, text);
        error = delivered  ? ""
                : location ? "location wants LATITUDE LONGITUDE in degrees"
                           : "the device's location is not scripted here";
    } else {
        error = "unknown command " + word;
    }
    return delivered;
}

}  // namespace ludo
