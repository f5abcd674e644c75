#include "platform/headless/HeadlessDialogs.h"

namespace ludo {

bool HeadlessDialogs::Press(std::size_t index, bool positive) {
    if (index >= shown.size()) {
        return false;
    }
    // A copy: the action may show another dialog, which moves the list.
    std::function<void()> action = positive ? shown[index].positive : shown[index].negative;
    if (action) {
        action();
    }
    return true;
}

}  // namespace ludo
