/*
 * Keeps the loaded scenes and swaps them on request. LoadScene and UnloadScene just queue a
 * request; ProcessPending later hands it to Load or Unload, which destroy old objects or build new
 * ones, tell the observer and run the caller's callback. Objects passed to DontDestroyOnLoad move
 * to a separate scene that neither of them empties. active_ points at a scene in scenes_, except
 * while scenes are taken down, when it rests on the survivors' scene.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/RunObserver.h"
#include "platform/engine/RunIsolated.h"
#include "platform/engine/ViewObject.h"

namespace ludo {
namespace {

// The untitled scene that holds objects made before any load is no scene of the app's.
void Observe(const char* event, const std::string& name) {
    RunObserver* observer = RunObserver::Current();
    if (observer != nullptr && name != "Untitled") {
        observer->OnScene(event, name);
    }
}

}  // namespace

SceneManager::SceneManager(FrameLoop& loop)
    : loop_(loop), survivors_(std::make_unique<Scene>(loop, "DontDestroyOnLoad", -1)) {
    // Objects made before any scene is loaded live in an untitled scene, as on a fresh start.
    scenes_.push_back(std::make_unique<Scene>(loop, "Untitled", -1));
    active_ = scenes_.back().get();
}

SceneManager::~SceneManager() {
    // Runs the hooks while the manager's members still exist, so a hook can still ask for the
    // active scene.
    DestroyAll();
}

void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
    // Registering a name again replaces its entry. Build indexes aren't compared: if two names
    // share one, the lookup by index takes the entry nearer the front.
    std::erase_if(entries_, [&name](const Entry& e) { return e.name == name; });
    entries_.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(const std::string& name) const {
    return FindEntry(name) != nullptr;
}

const SceneManager::Entry* SceneManager::FindEntry(const std::string& name) const {
    for (const auto& entry : entries_) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// The name is looked up only when the request is processed, so the scene may be registered after
// this call.
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode, Loaded loaded) {
    pending_.push_back({false, name, mode, std::move(loaded), {}});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode, Loaded loaded) {
    // The index is turned into a name at once; an unknown index queues nothing, and its callback
    // is dropped.
    for (const auto& entry : entries_) {
        if (entry.buildIndex == buildIndex) {
            LoadScene(entry.name, mode, std::move(loaded));
            return;
        }
    }
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
}

void SceneManager::UnloadScene(const std::string& name, std::function<void()> done) {
    pending_.push_back({true, name, LoadSceneMode::Single, {}, std::move(done)});
}

Scene* SceneManager::GetScene(const std::string& name) const {
    for (const auto& scene : scenes_) {
        if (scene->Name() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& scene : scenes_) {
        out.push_back(scene.get());
    }
    return out;
}

void SceneManager::DontDestroyOnLoad(ViewObject& object) {
    ViewObject* top = &object;
    while (top->Parent() != nullptr) {
        top = top->Parent();
    }
    Scene* from = top->GetScene();
    if (from == survivors_.get() || from == nullptr) {
        return;
    }
    // The scene's list may hold the last reference, so this one keeps the object alive between
    // removal and adding.
    auto keep = top->shared_from_this();
    from->RemoveRoot(*top);
    survivors_->AddRoot(keep);
}

void SceneManager::ProcessPending() {
    // Builders, hooks and callbacks may ask for more scenes; those requests land in the emptied
    // queue and wait for the next call instead of growing the list being walked.
    auto requests = std::move(pending_);
    pending_.clear();
    for (const auto& request : requests) {
        if (request.unload) {
            Unload(request);
        } else {
            Load(request);
        }
    }
}

void SceneManager::Load(const Request& request) {
    // Checked before anything is destroyed, so an unknown name leaves the current scenes as they
    // are.
    const Entry* entry = FindEntry(request.name);
    if (entry == nullptr) {
        Log::Error("Scene '" + request.name + "' couldn't be loaded because it is not registered");
        return;
    }
    if (request.mode == LoadSceneMode::Single) {
        auto old = std::move(scenes_);
        scenes_.clear();
        // Hooks that run while the old scenes go still find an active scene.
        active_ = survivors_.get();
        for (auto& scene : old) {
            scene->DestroyAll();
            Observe("unloaded", scene->Name());
        }
    }
    scenes_.push_back(std::make_unique<Scene>(loop_, entry->name, entry->buildIndex));
    Scene& scene = *scenes_.back();
    // An additive load becomes active only when no ordinary scene is.
    if (request.mode == LoadSceneMode::Single || active_ == nullptr || active_ == survivors_.get()) {
        active_ = &scene;
    }
    // A copy, so the running function survives if the builder registers its own name again.
    Builder builder = entry->builder;
    // A builder that throws leaves a scene half made; it is not reported as loaded, and the frame and
    // the other loads of it go on.
    if (builder &&
        !RunIsolated([&] { builder(scene); }, [&] { return "Building scene '" + scene.Name() + "'"; })) {
        return;
    }
    Observe("loaded", scene.Name());
    if (request.loaded) {
        request.loaded(scene);
    }
}

void SceneManager::Unload(const Request& request) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&request](const auto& scene) { return scene->Name() == request.name; });
    if (it == scenes_.end()) {
        Log::Warning("Scene '" + request.name + "' couldn't be unloaded because it is not loaded");
        return;
    }
    // Taken off the list before its objects go, so hooks that call GetScene don't get the scene
    // being destroyed.
    std::unique_ptr<Scene> scene = std::move(*it);
    scenes_.erase(it);
    if (active_ == scene.get()) {
        active_ = survivors_.get();
    }
    scene->DestroyAll();
    Observe("unloaded", scene->Name());
    // Keeps at least one scene loaded, which front() below relies on. With A active and B loaded,
    // unloading A makes B active; unloading B as well leaves a new untitled scene.
    if (scenes_.empty()) {
        scenes_.push_back(std::make_unique<Scene>(loop_, "Untitled", -1));
    }
    if (active_ == survivors_.get()) {
        active_ = scenes_.front().get();
    }
    if (request.unloaded) {
        request.unloaded();
    }
}

void SceneManager::DestroyAll() {
    for (auto& scene : scenes_) {
        scene->DestroyAll();
    }
    if (survivors_) {
        survivors_->DestroyAll();
    }
}

}  // namespace ludo
