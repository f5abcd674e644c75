#pragma once

#include "platform/NativeDialogs.h"

typedef struct _GtkWindow GtkWindow;

namespace ludo {

// The platform's alert dialogs as GTK message dialogs over the game's window: shown without pausing the
// app, each button's action run on the frame loop.
class DesktopDialogs : public NativeDialogs {
  public:
    explicit DesktopDialogs(GtkWindow* parent = nullptr) : parent_(parent) {}

    void Show(Dialog dialog) override;

  private:
    GtkWindow* parent_;
};

}  // namespace ludo
