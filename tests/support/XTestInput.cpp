/*
 * Sends fake pointer and key events over its own connection to an X server. Open has to connect
 * first; until then the sending methods return false. They queue requests in Xlib's buffer and
 * flush before returning true, so true doesn't mean that a window has handled the events yet.
 */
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
    // The pointer moves first because a button event carries no position of its own; -1 stands for
    // the screen the pointer is on.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    // A window manager gives the keyboard to the window a person clicks; a bare X server does not.
    const Window root = DefaultRootWindow(display_);
    Window child = None;
    int childX = 0;
    int childY = 0;
    // Source and destination are both the root, so the coordinates don't change; the call is made
    // for `child`, the top-level window under the point. Over the bare background it is None and
    // the focus stays where it was.
    if (XTranslateCoordinates(display_, root, root, x, y, &childX, &childY, &child) && child != None) {
        XSetInputFocus(display_, child, RevertToPointerRoot, CurrentTime);
    }
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
    return true;
}

bool XTestInput::Type(const std::string& text) {
    if (display_ == nullptr) {
        return false;
    }
    for (char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9')) {
            return false;
        }
        // A keycode names a key, not a character, so a capital is sent as its lower-case key with
        // Shift held: 'A' becomes Shift down, a down, a up, Shift up.
        const bool upper = c >= 'A' && c <= 'Z';
        const KeySym symbol =
            XStringToKeysym(std::string(1, upper ? static_cast<char>(c - 'A' + 'a') : c).c_str());
        const KeyCode code = XKeysymToKeycode(display_, symbol);
        const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
        if (code == 0) {
            return false;
        }
        // At a person's pace: the server holds each key a moment, so that a page that handles keys in
        // another process has taken one before the next comes.
        constexpr unsigned long kKeyGapMs = 40;
        if (upper) {
            XTestFakeKeyEvent(display_, shift, True, kKeyGapMs);
        }
        // Only a character's first event carries the gap, which is Shift's press for a capital.
        // CurrentTime is 0, so the others follow without delay.
        XTestFakeKeyEvent(display_, code, True, upper ? CurrentTime : kKeyGapMs);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        if (upper) {
            XTestFakeKeyEvent(display_, shift, False, CurrentTime);
        }
    }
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
