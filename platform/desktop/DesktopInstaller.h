#pragma once

#include <string>
#include <vector>

#include "platform/Installer.h"

namespace ludo {

// Starts a configured installer command with the package's absolute path as its last argument, without
// a shell, so that nothing in the path is ever read as a command. The default command is the desktop's
// opener, which shows the package to whatever handles its type. The child is reaped in the background.
class DesktopInstaller : public Installer {
  public:
    explicit DesktopInstaller(std::vector<std::string> command = {"xdg-open"});

    // True when the command could be started; what it then does is the installer's business.
    bool InstallApp(const std::string& path) override;

    const std::vector<std::string>& Command() const { return command_; }

  private:
    std::vector<std::string> command_;
};

}  // namespace ludo
