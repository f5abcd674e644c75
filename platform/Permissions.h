#pragma once

#include <functional>
#include <string>

namespace ludo {

// The device's runtime permissions, by their Android names ("android.permission.CAMERA"). A request
// shows the system's prompt; its answer comes later on the main loop.
class Permissions {
  public:
    using Answer = std::function<void(bool granted)>;

    virtual ~Permissions() = default;
    virtual bool HasUserAuthorizedPermission(const std::string& permission) const = 0;
    // `answer`, if given, hears the player's choice once.
    virtual void RequestUserPermission(const std::string& permission, Answer answer = {}) = 0;
};

}  // namespace ludo
