#include "tests/support/XTestInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace ludo::testing {

XTestInput::~XTestInput() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

bool XTestInput::Open(const std::string& display, std::string* error) {
    display_ = XOpenDisplay(display.c_str());
    if (display_ == nullptr) {
        *error = "cannot open display " + display;
        return false;
    }
    int event = 0;
    int failure = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display_, &event, &failure, &major, &minor)) {
        *error = "the X server has no XTEST extension";
        return false;
    }
    return true;
}

bool XTestInput::Click(int x, int y) {
    if (display_ == nullptr) {
        return false;
    }
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
    return true;
}

bool XTestInput::PressEscape() {
    if (display_ == nullptr) {
        return false;
    }
    const KeyCode code = XKeysymToKeycode(display_, XK_Escape);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XFlush(display_);
    return true;
}

}  // namespace ludo::testing
