#pragma once

#include <atomic>
#include <memory>

namespace ludo {

class ViewObject;
class FrameLoop;

// Something attached to a view object: a view (label, image, button, ...) or a behaviour with game
// logic. Components are owned by their object and share its life; others refer to them by Handle.
class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The object the component is attached to, and its loop. A component that someone keeps alive
    // after it was removed, or after its object was released, has no object any more: it is destroyed
    // and HasObject() is false, and these two must not be called.
    ViewObject& Object() const { return *owner_; }
    FrameLoop& Loop() const;
    bool HasObject() const { return owner_ != nullptr; }

    // True once the component (or its object) has been destroyed; handles then report it gone. Safe to
    // ask from any thread, for a callback that another thread calls (GuardedFromAnyThread).
    bool IsDestroyed() const { return destroyed_; }

    // Removes the component at the end of the frame.
    void Destroy();

  private:
    friend class ViewObject;
    friend class FrameLoop;

    ViewObject* owner_ = nullptr;
    std::atomic<bool> destroyed_ = false;
    bool destroyQueued_ = false;
};

}  // namespace ludo
