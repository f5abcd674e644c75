#pragma once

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

    ViewObject& Object() const { return *owner_; }
    FrameLoop& Loop() const;

    // True once the component (or its object) has been destroyed; handles then report it gone.
    bool IsDestroyed() const { return destroyed_; }

    // Removes the component at the end of the frame.
    void Destroy();

  private:
    friend class ViewObject;
    friend class FrameLoop;

    ViewObject* owner_ = nullptr;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
};

}  // namespace ludo
