#include "platform/engine/ViewObject.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/InvokeScheduler.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Scene.h"

namespace ludo {

namespace {

Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) {
        return v;
    }
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

std::string TypeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    if (name.rfind("ludo::", 0) == 0) {
        name.erase(0, 6);
    }
    return name;
}

}  // namespace

ViewObject::ViewObject(PrivateTag, FrameLoop& loop, Scene* scene, std::string name)
    : loop_(loop), scene_(scene), name_(std::move(name)) {}

ViewObject::~ViewObject() {
    // Normally everything went through DestroyNow; this guards against a list keeping a dead pointer.
    // A component may outlive its object (someone else holds it, or its own destructor runs right
    // after this one): it is left destroyed and without an object, so that nothing reaches this one.
    for (auto& component : components_) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
            if (!behaviour->destroyed_) {
                loop_.Routines().StopAll(*behaviour);
                loop_.Invokes().CancelAll(*behaviour);
            }
            loop_.Unregister(*behaviour);
        }
        component->destroyed_ = true;
        component->owner_ = nullptr;
    }
}

std::shared_ptr<ViewObject> ViewObject::CreateRoot(FrameLoop& loop, Scene& scene, std::string name) {
    return std::make_shared<ViewObject>(PrivateTag{}, loop, &scene, std::move(name));
}

Scene* ViewObject::GetScene() const {
    const ViewObject* top = this;
    while (top->parent_ != nullptr) {
        top = top->parent_;
    }
    return top->scene_;
}

ViewObject* ViewObject::Child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

ViewObject& ViewObject::CreateChild(std::string name) {
    auto child = std::make_shared<ViewObject>(PrivateTag{}, loop_, nullptr, std::move(name));
    child->parent_ = this;
    child->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(child);
    return *child;
}

void ViewObject::DetachFromParent() {
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        std::erase_if(siblings, [this](const auto& child) { return child.get() == this; });
        parent_ = nullptr;
    } else if (scene_ != nullptr) {
        scene_->RemoveRoot(*this);
    }
}

void ViewObject::SetParent(ViewObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this || destroyed_) {
        return;
    }
    for (ViewObject* up = parent; up != nullptr; up = up->parent_) {
        if (up == this) {
            return;  // would make a cycle
        }
    }
    auto keep = shared_from_this();
    const Vec3 world = Position();
    Scene* scene = GetScene();
    DetachFromParent();
    scene_ = nullptr;
    if (parent != nullptr) {
        parent_ = parent;
        parent->children_.push_back(keep);
    } else if (scene != nullptr) {
        scene->AddRoot(keep);
    }
    if (keepWorldPosition) {
        SetPosition(world);
    }
    const bool now = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    if (now != activeInHierarchy_) {
        Propagate(now);
    }
}

int ViewObject::SiblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void ViewObject::SetSiblingIndex(int index) {
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    auto keep = shared_from_this();
    std::erase_if(siblings, [this](const auto& child) { return child.get() == this; });
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, keep);
}

void ViewObject::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0));
}

ViewObject* ViewObject::Find(std::string_view path) const {
    const ViewObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const ViewObject* next = nullptr;
        for (const auto& child : at->children_) {
            if (child->name_ == name && !child->destroyed_) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<ViewObject*>(at);
}

ViewObject* ViewObject::FindDeep(std::string_view name) {
    if (name_ == name && !destroyed_) {
        return this;
    }
    for (const auto& child : children_) {
        if (ViewObject* found = child->FindDeep(name)) {
            return found;
        }
    }
    return nullptr;
}

void ViewObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) {
        return;
    }
    activeSelf_ = active;
    const bool now = active && (parent_ == nullptr || parent_->activeInHierarchy_);
    if (now != activeInHierarchy_) {
        Propagate(now);
    }
}

void ViewObject::Propagate(bool nowActive) {
    auto keep = shared_from_this();
    activeInHierarchy_ = nowActive;
    if (nowActive) {
        WakeComponents();
    } else {
        const auto components = components_;
        for (const auto& component : components) {
            auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            if (behaviour == nullptr || behaviour->IsDestroyed()) {
                continue;
            }
            if (behaviour->enabledCalled_) {
                behaviour->enabledCalled_ = false;
                behaviour->OnDisable();
            }
            loop_.Routines().StopAll(*behaviour);
        }
    }
    const auto children = children_;
    for (const auto& child : children) {
        const bool childNow = activeInHierarchy_ && child->activeSelf_;
        if (child->parent_ == this && !child->destroyed_ && child->activeInHierarchy_ != childNow) {
            child->Propagate(childNow);
        }
    }
}

void ViewObject::WakeComponents() {
    const auto components = components_;
    for (const auto& component : components) {
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        if (behaviour == nullptr || behaviour->IsDestroyed() || !activeInHierarchy_) {
            continue;
        }
        if (!behaviour->awoken_) {
            behaviour->awoken_ = true;
            loop_.Register(*behaviour);
            behaviour->Awake();
        }
        if (behaviour->enabled_ && !behaviour->enabledCalled_ && activeInHierarchy_ &&
            !behaviour->IsDestroyed()) {
            behaviour->enabledCalled_ = true;
            behaviour->OnEnable();
        }
    }
}

void ViewObject::NotifyEnabledChanged(Behaviour& behaviour) {
    if (behaviour.enabled_ && !behaviour.enabledCalled_) {
        behaviour.enabledCalled_ = true;
        behaviour.OnEnable();
    } else if (!behaviour.enabled_ && behaviour.enabledCalled_) {
        behaviour.enabledCalled_ = false;
        behaviour.OnDisable();
    }
}

void ViewObject::Attach(std::shared_ptr<Component> component) {
    component->owner_ = this;
    components_.push_back(component);
    if (activeInHierarchy_ && !destroyed_) {
        WakeComponents();
    }
}

void ViewObject::Destroy() {
    if (destroyQueued_ || destroyed_) {
        return;
    }
    destroyQueued_ = true;
    loop_.QueueDestroy(shared_from_this());
}

void ViewObject::DestroyComponentNow(Component& component) {
    if (component.destroyed_) {
        return;
    }
    auto keep = component.shared_from_this();
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (behaviour != nullptr && behaviour->enabledCalled_) {
        behaviour->enabledCalled_ = false;
        behaviour->OnDisable();
    }
    component.destroyed_ = true;
    if (behaviour != nullptr) {
        loop_.Routines().StopAll(*behaviour);
        loop_.Invokes().CancelAll(*behaviour);
        if (behaviour->awoken_) {
            behaviour->OnDestroy();
        }
        loop_.Routines().StopAll(*behaviour);
        loop_.Invokes().CancelAll(*behaviour);
        loop_.Unregister(*behaviour);
    }
}

void ViewObject::DestroyNow() {
    if (destroyed_) {
        return;
    }
    auto keep = shared_from_this();
    if (activeInHierarchy_) {
        Propagate(false);
    }
    const auto components = components_;
    for (const auto& component : components) {
        DestroyComponentNow(*component);
    }
    const auto children = children_;
    for (const auto& child : children) {
        child->DestroyNow();
    }
    destroyed_ = true;
    DetachFromParent();
}

Vec3 ViewObject::WorldScale() const {
    return parent_ == nullptr ? localScale_ : parent_->WorldScale() * localScale_;
}

float ViewObject::WorldRotation() const {
    return parent_ == nullptr ? rotation_ : parent_->WorldRotation() + rotation_;
}

Vec3 ViewObject::Position() const {
    if (parent_ == nullptr) {
        return localPosition_;
    }
    return parent_->Position() + Rotate(localPosition_ * parent_->WorldScale(), parent_->WorldRotation());
}

void ViewObject::SetPosition(Vec3 world) {
    if (parent_ == nullptr) {
        localPosition_ = world;
        return;
    }
    const Vec3 offset = Rotate(world - parent_->Position(), -parent_->WorldRotation());
    const Vec3 scale = parent_->WorldScale();
    localPosition_ = {scale.x != 0 ? offset.x / scale.x : 0, scale.y != 0 ? offset.y / scale.y : 0,
                      scale.z != 0 ? offset.z / scale.z : 0};
}

std::string ViewObject::Dump() const {
    std::string out;
    DumpInto(out, 0);
    return out;
}

void ViewObject::DumpInto(std::string& out, int depth) const {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += name_;
    if (!activeSelf_) {
        out += " (inactive)";
    }
    if (!components_.empty()) {
        out += " [";
        for (std::size_t i = 0; i < components_.size(); ++i) {
            out += (i > 0 ? ", " : "") + TypeName(*components_[i]);
        }
        out += "]";
    }
    char position[96];
    std::snprintf(position, sizeof position, " @(%g, %g)", localPosition_.x, localPosition_.y);
    out += position;
    out += '\n';
    for (const auto& child : children_) {
        child->DumpInto(out, depth + 1);
    }
}

}  // namespace ludo
