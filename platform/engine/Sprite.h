#pragma once

#include <memory>
#include <string>

#include "platform/engine/Picture.h"

namespace ludo {

// A named piece of art that an image shows. Sprites are compared by name, which is how the layouts and
// the logic refer to art ("Mute", "Unmute", a seat colour's dice).
struct Sprite {
    std::string name;
    std::shared_ptr<const Picture> picture;

    bool Empty() const { return name.empty() && !picture; }
    friend bool operator==(const Sprite& a, const Sprite& b) {
        return a.name == b.name && a.picture == b.picture;
    }
};

}  // namespace ludo
