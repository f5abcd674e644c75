#pragma once

#include <memory>

namespace ludo {

class Component;
class ViewObject;

// The component or view object a callback belongs to, held weakly. Everything in the engine that keeps
// a callback for later (a button, toggle or slider listener, a tween's completion, a web view holder's
// first-ready call) takes its owner with it and runs it only while the owner lives: a view object until
// it is destroyed, a component until it is destroyed or loses its object. An owner never keeps its
// target alive, and one made from nothing is never alive.
class Owner {
  public:
    Owner(const Component& component);
    Owner(const Component* component);
    Owner(const ViewObject& object);
    Owner(const ViewObject* object);

    bool Alive() const;

  private:
    std::weak_ptr<const Component> component_;
    std::weak_ptr<const ViewObject> object_;
};

}  // namespace ludo
