#pragma once

#include <string>

struct _XDisplay;

namespace ludo::testing {

// Presses the mouse and keys through the X server's test extension, so a window under test receives
// the same events a person's click and key press make.
class XTestInput {
  public:
    XTestInput() = default;
    ~XTestInput();
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    bool Open(const std::string& display, std::string* error);
    // A left click at a point of the screen (root window coordinates). The top-level window there gets
    // the keyboard first, as a window manager gives it on a click.
    bool Click(int x, int y);
    bool PressEscape();
    // Types letters and digits into the window that has the keyboard; false for any other character.
    bool Type(const std::string& text);

  private:
    _XDisplay* display_ = nullptr;
};

}  // namespace ludo::testing
