#pragma once

#include <string>
#include <vector>

#include "platform/Installer.h"

namespace ludo {

// Records every package handed over and answers as the test scripts it.
class HeadlessInstaller : public Installer {
  public:
    bool InstallApp(const std::string& path) override {
        installed.push_back(path);
        return answer;
    }

    bool answer = true;
    std::vector<std::string> installed;
};

}  // namespace ludo
