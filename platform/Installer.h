#pragma once

#include <string>

namespace ludo {

// Hands a downloaded app package to the system that installs it (the package installer on a phone, the
// desktop's opener or a configured installer command on a computer). The app does not wait for the
// installation; it only learns whether the installer could be started.
class Installer {
  public:
    virtual ~Installer() = default;
    virtual bool InstallApp(const std::string& path) = 0;
};

}  // namespace ludo
