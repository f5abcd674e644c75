#pragma once

#include <sys/types.h>

#include <string>

namespace ludo::testing {

// A private X server (Xvfb) for the tests that open windows: it picks a free display number itself, and
// the object points DISPLAY at it (and turns GTK's accessibility bridge off) for the rest of the process and
// stops the server when it goes.
class XvfbDisplay {
  public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool Start(std::string* error);
    const std::string& Name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace ludo::testing
