#include "platform/engine/HorizontalLayout.h"

#include <vector>

#include "platform/engine/ViewObject.h"

namespace ludo {

void HorizontalLayout::Arrange() {
    std::vector<ViewObject*> shown;
    float total = 0;
    for (const auto& child : Object().Children()) {
        if (child->ActiveSelf() && !child->IsDestroyQueued()) {
            shown.push_back(child.get());
            total += child->Size().x * child->LocalScale().x;
        }
    }
    if (shown.empty()) {
        return;
    }
    total += spacing * static_cast<float>(shown.size() - 1);
    float x = -total / 2;
    for (ViewObject* child : shown) {
        const float width = child->Size().x * child->LocalScale().x;
        Vec3 position = child->LocalPosition();
        position.x = x + width * child->Pivot().x;
        child->SetLocalPosition(position);
        x += width + spacing;
    }
}

}  // namespace ludo
