#pragma once

namespace ludo {

// Key codes of the keys the app reacts to. The phone's back key arrives as the escape key.
enum KeyCode : int { kKeyEscape = 27 };

// The keyboard (or the phone's hardware keys) as the frame loop sees it: which keys went down in the
// frame being run. The shell collects key events between frames and answers for the current frame.
class KeyInput {
  public:
    virtual ~KeyInput() = default;
    virtual bool GetKeyDown(int keyCode) const = 0;
};

}  // namespace ludo
