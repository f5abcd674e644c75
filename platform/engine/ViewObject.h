#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Vector.h"

namespace ludo {

class FrameLoop;
class Scene;

// A node of the retained view tree: a name, an active flag, children, components and a 2D transform
// (local position in screen pixels, size, pivot, rotation about the screen axis, scale). Objects are
// owned by their parent or, at the top, by their scene; everyone else refers to them through a Handle.
//
// Changing the tree while it is walked is safe: activation and destruction walk copies of the child
// lists, and objects are released only in the deferred-destroy step of a frame or when a scene goes.
class ViewObject : public std::enable_shared_from_this<ViewObject> {
    struct PrivateTag {};

  public:
    ViewObject(PrivateTag, FrameLoop& loop, Scene* scene, std::string name);
    ~ViewObject();
    ViewObject(const ViewObject&) = delete;
    ViewObject& operator=(const ViewObject&) = delete;

    static std::shared_ptr<ViewObject> CreateRoot(FrameLoop& loop, Scene& scene, std::string name);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    FrameLoop& Loop() const { return loop_; }
    Scene* GetScene() const;
    Handle<ViewObject> GetHandle() { return Handle<ViewObject>(weak_from_this()); }

    // Tree.
    ViewObject* Parent() const { return parent_; }
    const std::vector<std::shared_ptr<ViewObject>>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    ViewObject* Child(std::size_t index) const;
    ViewObject& CreateChild(std::string name);
    // Null parent makes the object a root of its scene. Keeps the local transform unless asked to keep
    // the world position.
    void SetParent(ViewObject* parent, bool keepWorldPosition = false);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Finds a descendant by a path of names separated by '/', e.g. "Panel/OK_Btn".
    ViewObject* Find(std::string_view path) const;
    // First descendant (depth first, this object included) with the given name.
    ViewObject* FindDeep(std::string_view name);

    // Activation.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Destruction is deferred to the end of the frame; until then the object is still there.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    bool IsDestroyQueued() const { return destroyQueued_ || destroyed_; }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(component);
        return added;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get());
                found != nullptr && !component->IsDestroyed()) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* found = GetComponent<T>()) {
            return found;
        }
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get()); found != nullptr && !found->IsDestroyed()) {
                out.push_back(found);
            }
        }
        for (const auto& child : children_) {
            child->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    // Transform. Positions are in screen pixels; the world position adds the parents' transforms.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position) { localPosition_ = position; }
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale) { localScale_ = scale; }
    Vec3 WorldScale() const;
    // Degrees, counter-clockwise about the axis out of the screen.
    float Rotation() const { return rotation_; }
    void SetRotation(float degrees) { rotation_ = degrees; }
    float WorldRotation() const;
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot) { pivot_ = pivot; }

    // The subtree as indented text: name, active flag, components and local position, one object a line.
    std::string Dump() const;

  private:
    friend class FrameLoop;
    friend class Behaviour;
    friend class Scene;

    void Attach(std::shared_ptr<Component> component);
    void Propagate(bool nowActive);
    void WakeComponents();
    void NotifyEnabledChanged(Behaviour& behaviour);
    void DetachFromParent();
    void DestroyNow();
    void DestroyComponentNow(Component& component);
    void DumpInto(std::string& out, int depth) const;

    FrameLoop& loop_;
    Scene* scene_;
    std::string name_;
    ViewObject* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    Vec3 localPosition_;
    Vec3 localScale_{1, 1, 1};
    float rotation_ = 0;
    Vec2 size_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
};

// A handle to a component or object from a plain pointer held by the tree.
template <class T>
Handle<T> MakeHandle(T* target) {
    if (target == nullptr) {
        return {};
    }
    return Handle<T>(std::weak_ptr<T>(std::shared_ptr<T>(target->shared_from_this(), target)));
}

}  // namespace ludo
