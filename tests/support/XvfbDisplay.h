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
    // The X server's process, for measurements of what it does.
    pid_t Pid() const { return pid_; }

    // One server for every window test of the process, started by the first that asks and stopped at
    // exit: GTK stays on the display it opened first, so tests in one process must share it. Null with
    // the reason when it cannot start.
    static const XvfbDisplay* Shared(std::string* error);

  private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace ludo::testing
