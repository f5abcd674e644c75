/*
 * Sums the scaled widths of the shown children to settle the gap, then places them from the row's
 * left edge.
 */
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
    const float gaps = static_cast<float>(shown.size() - 1);
    float gap = spacing;
    if (maxWidth > 0 && gaps > 0 && total + spacing * gaps > maxWidth) {
        // Three children of 100 with maxWidth 260 get (260 - 300) / 2 = -20, a negative gap that
        // overlaps them.
        gap = (maxWidth - total) / gaps;
    }
    total += gap * gaps;
    float x = -total / 2;
    for (ViewObject* child : shown) {
        const float width = child->Size().x * child->LocalScale().x;
        Vec3 position = child->LocalPosition();
        // A position marks the child's pivot, so it lies that share of the width in from the left
        // edge.
        position.x = x + width * child->Pivot().x;
        child->SetLocalPosition(position);
        x += width + gap;
    }
}

}  // namespace ludo
