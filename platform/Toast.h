#pragma once

#include <string>

namespace ludo {

enum class ToastLength { Short, Long };

// A short message shown over the app for a moment, without taking the input (a toast on a phone, a
// notification bubble on the desktop).
class Toast {
  public:
    virtual ~Toast() = default;
    virtual void ShowToast(const std::string& message, ToastLength length) = 0;
};

}  // namespace ludo
