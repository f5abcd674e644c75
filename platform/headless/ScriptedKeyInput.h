#pragma once

#include <set>

#include "platform/KeyInput.h"

namespace ludo {

// Key input of the headless shell and the tests: a key is down for the frames between Press and Release.
class ScriptedKeyInput : public KeyInput {
  public:
    bool GetKeyDown(int keyCode) const override { return down_.contains(keyCode); }
    void Press(int keyCode) { down_.insert(keyCode); }
    void Release(int keyCode) { down_.erase(keyCode); }

  private:
    std::set<int> down_;
};

}  // namespace ludo
