#pragma once

#include <set>
#include <string>

#include "platform/Permissions.h"

namespace ludo {

// A desktop asks for no runtime permissions: each is granted, unless the run's settings refuse it by
// name (to try the app's refused paths by hand).
class DesktopPermissions : public Permissions {
  public:
    DesktopPermissions() = default;
    explicit DesktopPermissions(std::set<std::string> refused) : refused_(std::move(refused)) {}

    bool HasUserAuthorizedPermission(const std::string& permission) const override {
        return !refused_.contains(permission);
    }
    void RequestUserPermission(const std::string& permission, Answer answer = {}) override {
        if (answer) {
            answer(HasUserAuthorizedPermission(permission));
        }
    }

  private:
    std::set<std::string> refused_;
};

}  // namespace ludo
