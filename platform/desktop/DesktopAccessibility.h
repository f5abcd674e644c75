#pragma once

namespace ludo {

// Decides, before GTK and the web lobby's process look for it, whether the desktop's accessibility bus
// is there. With it, screen readers reach the window and the page as usual. Without it (a machine with
// no session bus or no AT-SPI service), GTK and WebKit are told not to look, so that a run writes no
// warning per process about a bus nobody could use. A choice the user made in the environment stands.
class DesktopAccessibility {
  public:
    // Whether the accessibility bus can be used. Call before the first GTK call of the process.
    static bool Prepare();
};

}  // namespace ludo
