/*
 * Appends each toast's message and length to a public list, oldest first; the comparison lets
 * whole entries be checked against expected ones.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/Toast.h"

namespace ludo {

// Records every toast shown.
class HeadlessToast : public Toast {
  public:
    struct Shown {
        std::string message;
        ToastLength length;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    void ShowToast(const std::string& message, ToastLength length) override {
        shown.push_back({message, length});
    }

    std::vector<Shown> shown;
};

}  // namespace ludo
