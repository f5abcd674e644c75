#pragma once

#include <memory>

namespace ludo {

// A reference to a view object or component that can tell when its target is gone. Targets are owned by
// the view tree; a handle never keeps one alive. Get() returns null once the target has been destroyed.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    explicit Handle(std::weak_ptr<T> target) : target_(std::move(target)) {}
    template <class U>
    Handle(const Handle<U>& other) : target_(other.Weak()) {}

    // The tree releases objects only in the deferred-destroy step of a frame or when a scene goes, so
    // the pointer stays good for the rest of the current call.
    T* Get() const {
        auto locked = target_.lock();
        if (!locked || locked->IsDestroyed()) {
            return nullptr;
        }
        return locked.get();
    }

    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() { target_.reset(); }

    const std::weak_ptr<T>& Weak() const { return target_; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }

  private:
    std::weak_ptr<T> target_;
};

}  // namespace ludo
