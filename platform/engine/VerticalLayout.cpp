#include "platform/engine/VerticalLayout.h"

#include <algorithm>

#include "platform/engine/ViewObject.h"

namespace ludo {

void VerticalLayout::Arrange() {
    // y points up: the list starts at the top edge of the object and grows down.
    float y = Object().Size().y * (1 - Object().Pivot().y);
    if (centred) {
        float height = 0;
        int shown = 0;
        for (const auto& child : Object().Children()) {
            if (child->ActiveSelf() && !child->IsDestroyQueued()) {
                height += child->Size().y * child->LocalScale().y;
                ++shown;
            }
        }
        height += spacing * static_cast<float>(std::max(0, shown - 1));
        y -= (Object().Size().y - height) / 2;
    }
    for (const auto& child : Object().Children()) {
        if (!child->ActiveSelf() || child->IsDestroyQueued()) {
            continue;
        }
        const float height = child->Size().y * child->LocalScale().y;
        Vec3 position = child->LocalPosition();
        position.x = 0;
        position.y = y - height * (1 - child->Pivot().y);
        child->SetLocalPosition(position);
        y -= height + spacing;
    }
}

}  // namespace ludo
