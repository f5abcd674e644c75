/*
 * Finds the control under a pointer and clicks it when press and release agree. HitTest first
 * picks the topmost object that takes taps, then climbs from it to a button or toggle. Press
 * stores the result as handles in pressed_; Release tests again at its own position, compares the
 * handles and asks them for the control once more, since it may have gone in between.
 */
#include "platform/render/PointerInput.h"

#include "platform/engine/Button.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Image.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/ViewObject.h"
#include "platform/render/ViewGeometry.h"

namespace ludo {

namespace {

template <class T>
T* Enabled(const ViewObject& object) {
    T* found = object.GetComponent<T>();
    return found != nullptr && found->Enabled() ? found : nullptr;
}

bool TakesTaps(const ViewObject& object) {
    return Enabled<Image>(object) != nullptr || Enabled<RawImage>(object) != nullptr ||
           Enabled<Button>(object) != nullptr || Enabled<Toggle>(object) != nullptr;
}

// Walks the tree in drawing order and keeps the last object hit, which is the one drawn on top.
void Walk(const ViewObject& object, const cairo_matrix_t& parent, double x, double y,
          const ViewObject*& hit) {
    // Returning before the children are visited hides the whole subtree, not just this object.
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    // This subtree lets taps through to whatever is drawn beneath it.
    if (const auto* group = Enabled<OpacityGroup>(object); group != nullptr && !group->blocksRaycasts) {
        return;
    }
    const cairo_matrix_t matrix = ViewGeometry::ObjectMatrix(parent, object);
    // A miss does not end the walk, since children may lie outside their parent's rectangle.
    if (TakesTaps(object) && ViewGeometry::Contains(ViewGeometry::ContentMatrix(matrix),
                                                    ViewGeometry::ContentRect(object), x, y)) {
        hit = &object;
    }
    for (const auto& child : object.Children()) {
        Walk(*child, matrix, x, y, hit);
    }
}

bool GroupsAllowTaps(const ViewObject& object) {
    // Starts with the object itself; one non-interactable group anywhere above is enough to
    // refuse.
    for (const ViewObject* at = &object; at != nullptr; at = at->Parent()) {
        if (const auto* group = Enabled<OpacityGroup>(*at); group != nullptr && !group->interactable) {
            return false;
        }
    }
    return true;
}

}  // namespace

PointerInput::Target PointerInput::HitTest(const Letterbox& box, double x, double y) const {
    if (box.scale <= 0) {
        return {};
    }
    const cairo_matrix_t layout = box.LayoutMatrix();
    SceneManager& scenes = loop_.Scenes();
    std::vector<Scene*> order = scenes.LoadedScenes();
    // Survivors are walked last, so they win over the loaded scenes where they overlap.
    order.push_back(&scenes.Survivors());
    const ViewObject* hit = nullptr;
    for (const Scene* scene : order) {
        for (const auto& root : scene->Roots()) {
            Walk(*root, layout, x, y, hit);
        }
    }
    // An image inside a button is hit itself, and the climb finds the button on its parent. An
    // image with no control above it yields an empty target, so it still shields controls behind
    // it.
    for (const ViewObject* at = hit; at != nullptr; at = at->Parent()) {
        Button* button = Enabled<Button>(*at);
        Toggle* toggle = Enabled<Toggle>(*at);
        if (button == nullptr && toggle == nullptr) {
            continue;
        }
        // When an object has both, the button wins and the toggle's flag is not consulted.
        const bool interactable = button != nullptr ? button->interactable : toggle->interactable;
        if (!interactable || !GroupsAllowTaps(*at)) {
            // Returns instead of climbing on, so a usable control further up does not receive a
            // tap that this one refuses.
            return {};
        }
        Target target;
        if (button != nullptr) {
            target.button = MakeHandle(button);
        } else {
            target.toggle = MakeHandle(toggle);
        }
        return target;
    }
    return {};
}

void PointerInput::Press(const Letterbox& box, double x, double y) {
    pressed_ = HitTest(box, x, y);
}

bool PointerInput::Release(const Letterbox& box, double x, double y) {
    const Target pressed = pressed_;
    // Cleared before any Click runs, so one press serves at most one release, even if the click
    // leads back here.
    pressed_ = {};
    if (pressed.Empty()) {
        return false;
    }
    const Target released = HitTest(box, x, y);
    // Sliding off the control before letting go makes no tap; sliding back onto it does.
    if (Button* button = pressed.button.Get(); button != nullptr && released.button == pressed.button) {
        return button->Click();
    }
    if (Toggle* toggle = pressed.toggle.Get(); toggle != nullptr && released.toggle == pressed.toggle) {
        return toggle->Click();
    }
    return false;
}

}  // namespace ludo
