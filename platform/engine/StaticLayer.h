#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"

namespace ludo {

// Marks an object and everything under it as art that rarely changes (the board): the renderer draws
// the subtree once into a cached picture of the object's rectangle and paints that picture each frame.
// Whoever changes something inside the subtree calls MarkDirty so that the next frame draws it anew;
// what moves every frame (tokens, dice) belongs outside the marked subtree.
class StaticLayer : public Behaviour {
  public:
    void MarkDirty() { ++version_; }
    std::uint64_t Version() const { return version_; }

  private:
    std::uint64_t version_ = 0;
};

}  // namespace ludo
