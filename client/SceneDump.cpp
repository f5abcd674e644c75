/*
 * Walks the object trees depth first and appends one JSON object for each node to a single shared
 * string. The array is flat: a parent is closed before its children are written, and the tree
 * survives only in the paths, which grow by one name at each level. Position and active state are
 * written for every listed object, while the other fields depend on its transform and its
 * components.
 */
#include "client/SceneDump.h"

#include <cmath>
#include <cstdio>

#include "client/Trace.h"
#include "platform/engine/Button.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Image.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/ViewObject.h"

namespace {

// Writes at most two decimals. Values that would round to zero are made a plain 0 first, so that
// -0.004 gives "0" and not "-0".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::abs(value) < 0.005 ? 0.0 : value);
    // "12.00" reads as 12, "12.50" as 12.5: trailing zeros carry nothing.
    std::string out = text;
    // The decimal point stops this loop, which protects the zeros of a whole number: "100.00" is
    // cut to "100." and then to "100".
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.')
        out.pop_back();
    return out;
}

// Clamps each channel to 0..1 before scaling, so it always fills exactly two digits; 0.5 becomes
// 127.5, rounds to 128 and is written as "80".
std::string Hex(ludo::Color c) {
    auto channel = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b),
                  channel(c.a));
    return text;
}

void Add(std::string& out, const ludo::ViewObject& object, const std::string& path) {
    // Leaves out the whole subtree, since the children are reached only further down. An inactive
    // object is still listed, with "active" false.
    if (object.IsDestroyed()) {
        return;
    }
    // The string starts as "[", so a length above 1 means that an object has already been written.
    // This holds across roots and scenes as well, as they all share the one string.
    if (out.size() > 1) {
        out += ',';
    }
    const ludo::Vec3 position = object.Position();
    out += "{\"path\":" + Trace::Quote(path) +
           ",\"active\":" + (object.ActiveInHierarchy() ? "true" : "false") + ",\"x\":" + Number(position.x) +
           ",\"y\":" + Number(position.y);
    // Small differences from no rotation and from a scale of 1 are left out, so that float noise
    // does not add fields.
    if (const float rotation = object.WorldRotation(); std::abs(rotation) > 0.01f) {
        out += ",\"rotation\":" + Number(rotation);
    }
    if (const ludo::Vec3 scale = object.WorldScale();
        std::abs(scale.x - 1) > 0.001f || std::abs(scale.y - 1) > 0.001f) {
        out += ",\"scale\":" + Number(scale.x);
    }
    if (auto* label = object.GetComponent<ludo::TextLabel>()) {
        out += ",\"text\":" + Trace::Quote(label->text) + ",\"color\":\"" + Hex(label->color) + "\"";
    }
    if (auto* image = object.GetComponent<ludo::Image>()) {
        if (!image->sprite.name.empty()) {
            out += ",\"sprite\":" + Trace::Quote(image->sprite.name);
        }
        out += ",\"color\":\"" + Hex(image->color) + "\",\"fill\":" + Number(image->fillAmount);
    }
    if (auto* group = object.GetComponent<ludo::OpacityGroup>()) {
        out += ",\"alpha\":" + Number(group->alpha);
    }
    if (auto* button = object.GetComponent<ludo::Button>()) {
        out += std::string(",\"interactable\":") + (button->interactable ? "true" : "false");
    }
    if (auto* toggle = object.GetComponent<ludo::Toggle>()) {
        out += std::string(",\"interactable\":") + (toggle->interactable ? "true" : "false") +
               ",\"isOn\":" + (toggle->IsOn() ? "true" : "false");
    }
    out += '}';
    for (const auto& child : object.Children()) {
        Add(out, *child, path + "/" + child->Name());
    }
}

void AddScene(std::string& out, const ludo::Scene& scene) {
    for (const auto& root : scene.Roots()) {
        Add(out, *root, scene.Name() + "/" + root->Name());
    }
}

}  // namespace

std::string SceneDump::Objects(ludo::FrameLoop& loop) {
    std::string out = "[";
    AddScene(out, loop.Scenes().Survivors());
    for (const ludo::Scene* scene : loop.Scenes().LoadedScenes()) {
        AddScene(out, *scene);
    }
    out += ']';
    return out;
}
