#pragma once

#include <functional>
#include <string>

namespace ludo {

// The platform's own alert dialogs, shown over the app without pausing it: a title, a message and two
// buttons, each with its action.
class NativeDialogs {
  public:
    struct Dialog {
        std::string title;
        std::string message;
        std::string positiveText;
        std::function<void()> positive;
        std::string negativeText;
        std::function<void()> negative;
    };

    virtual ~NativeDialogs() = default;
    virtual void Show(Dialog dialog) = 0;
};

}  // namespace ludo
