/*
 * Searches the survivors and then the loaded scenes, depth first with a parent ahead of its
 * children, building each object's path on the way down. The first object that is both tappable
 * and matched by the path ends the search; null means there is none. Tap then looks for a button
 * before a toggle, the same order in which Tappable judges the object.
 */
#include "client/TapTarget.h"

#include "platform/engine/Button.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/ViewObject.h"

namespace {

// On an object with both components the button alone decides: if it is not interactable, the
// toggle is not asked.
bool Tappable(const ludo::ViewObject& object) {
    if (!object.ActiveInHierarchy() || object.IsDestroyQueued()) {
        return false;
    }
    if (auto* button = object.GetComponent<ludo::Button>()) {
        return button->interactable && button->IsActiveAndEnabled();
    }
    if (auto* toggle = object.GetComponent<ludo::Toggle>()) {
        return toggle->interactable && toggle->IsActiveAndEnabled();
    }
    return false;
}

ludo::ViewObject* Search(ludo::ViewObject& object, const std::string& path, const std::string& suffix) {
    // An object that fails either test does not end the branch; its children are still tried, and
    // then its siblings.
    if (Tappable(object) && TapTarget::PathMatches(path, suffix)) {
        return &object;
    }
    for (const auto& child : object.Children()) {
        if (auto* found = Search(*child, path + "/" + child->Name(), suffix)) {
            return found;
        }
    }
    return nullptr;
}

ludo::ViewObject* SearchScene(ludo::Scene& scene, const std::string& suffix) {
    for (const auto& root : scene.Roots()) {
        if (auto* found = Search(*root, scene.Name() + "/" + root->Name(), suffix)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

bool TapTarget::PathMatches(const std::string& fullPath, const std::string& suffix) {
    if (suffix.empty() || !fullPath.ends_with(suffix)) {
        return false;
    }
    // For "Board/MyDice" and "Dice", start is 12 - 4 = 8 and the character before it is "y", so
    // there is no match; "MyDice" starts at 6, just after the slash, and matches. A suffix that
    // begins with "/" brings its own boundary.
    const std::size_t start = fullPath.size() - suffix.size();
    return start == 0 || fullPath[start - 1] == '/' || suffix.front() == '/';
}

ludo::ViewObject* TapTarget::Find(ludo::FrameLoop& loop, const std::string& path) {
    if (auto* found = SearchScene(loop.Scenes().Survivors(), path)) {
        return found;
    }
    for (ludo::Scene* scene : loop.Scenes().LoadedScenes()) {
        if (auto* found = SearchScene(*scene, path)) {
            return found;
        }
    }
    return nullptr;
}

bool TapTarget::Tap(ludo::ViewObject& object) {
    if (auto* button = object.GetComponent<ludo::Button>()) {
        return button->Click();
    }
    if (auto* toggle = object.GetComponent<ludo::Toggle>()) {
        return toggle->Click();
    }
    return false;
}
