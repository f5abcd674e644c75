/*
 * Holds a scene's root view objects and finds objects by slash-separated paths that start at a
 * root's name. Destroying the scene destroys the roots still listed in it.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/ViewObject.h"

namespace ludo {

Scene::Scene(FrameLoop& loop, std::string name, int buildIndex)
    : loop_(loop), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    DestroyAll();
}

ViewObject& Scene::CreateRoot(std::string name) {
    auto root = ViewObject::CreateRoot(loop_, *this, std::move(name));
    roots_.push_back(root);
    return *root;
}

ViewObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& root : roots_) {
        // A destroyed root may still be listed; skipping it lets a live one of the same name be
        // found.
        if (root->Name() == name && !root->IsDestroyed()) {
            return root.get();
        }
    }
    return nullptr;
}

ViewObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    // For "Canvas/Panel/Title" this looks up "Canvas" and leaves "Panel/Title" to that root;
    // without a slash the whole path is the root's name.
    ViewObject* root = FindRoot(path.substr(0, slash));
    if (root == nullptr || slash == std::string_view::npos) {
        return root;
    }
    return root->Find(path.substr(slash + 1));
}

void Scene::DestroyAll() {
    // The copy keeps the roots alive and the walk valid if destroying one changes roots_.
    const auto roots = roots_;
    for (const auto& root : roots) {
        root->DestroyNow();
    }
    roots_.clear();
}

std::string Scene::Dump() const {
    std::string out = "Scene " + name_ + "\n";
    for (const auto& root : roots_) {
        out += root->Dump();
    }
    return out;
}

void Scene::AddRoot(std::shared_ptr<ViewObject> root) {
    root->scene_ = this;
    roots_.push_back(std::move(root));
}

void Scene::RemoveRoot(const ViewObject& root) {
    std::erase_if(roots_, [&root](const auto& r) { return r.get() == &root; });
}

}  // namespace ludo
