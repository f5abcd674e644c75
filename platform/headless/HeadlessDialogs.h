#pragma once

#include <vector>

#include "platform/NativeDialogs.h"

namespace ludo {

// Records every dialog shown; a test presses a button of one.
class HeadlessDialogs : public NativeDialogs {
  public:
    void Show(Dialog dialog) override { shown.push_back(std::move(dialog)); }

    // Runs the action of the positive or negative button of dialog `index`; false when there is none.
    bool Press(std::size_t index, bool positive);
    const Dialog* Last() const { return shown.empty() ? nullptr : &shown.back(); }

    std::vector<Dialog> shown;
};

}  // namespace ludo
