#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ludo {

class FrameLoop;
class ViewObject;

// A loaded scene: the top-level view objects that one scene builder made (or that were moved into it).
class Scene {
  public:
    Scene(FrameLoop& loop, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }

    ViewObject& CreateRoot(std::string name);
    const std::vector<std::shared_ptr<ViewObject>>& Roots() const { return roots_; }
    ViewObject* FindRoot(std::string_view name) const;
    // A path whose first name is a root: "Canvas/Panel/OK_Btn".
    ViewObject* Find(std::string_view path) const;

    // Destroys every object of the scene now, with their hooks.
    void DestroyAll();
    std::string Dump() const;

  private:
    friend class ViewObject;
    friend class SceneManager;

    void AddRoot(std::shared_ptr<ViewObject> root);
    void RemoveRoot(const ViewObject& root);

    FrameLoop& loop_;
    std::string name_;
    int buildIndex_;
    std::vector<std::shared_ptr<ViewObject>> roots_;
};

}  // namespace ludo
