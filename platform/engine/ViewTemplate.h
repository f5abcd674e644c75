#pragma once

#include <functional>
#include <string>

#include "platform/engine/ViewObject.h"

namespace ludo {

// A recipe for a subtree (a cell of a list, a flying notice). Creating from the template makes a new
// copy under a parent each time.
class ViewTemplate {
  public:
    using Builder = std::function<void(ViewObject& root)>;

    ViewTemplate() = default;
    ViewTemplate(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    bool Valid() const { return static_cast<bool>(builder_); }
    const std::string& Name() const { return name_; }

    // Makes the new subtree as the last child of `parent` and returns its root.
    ViewObject& Instantiate(ViewObject& parent) const {
        ViewObject& root = parent.CreateChild(name_);
        if (builder_) {
            builder_(root);
        }
        return root;
    }

  private:
    std::string name_;
    Builder builder_;
};

}  // namespace ludo
