#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"

namespace ludo {

enum class LoadSceneMode { Single, Additive };

// Scene builders by name and build index, and the loaded scenes. Loads and unloads asked for during a
// frame happen at the start of the next frame, in the order asked. Loading a scene alone destroys every
// loaded scene except the objects moved to the survivors' scene with DontDestroyOnLoad.
class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;
    using Loaded = std::function<void(Scene&)>;

    explicit SceneManager(FrameLoop& loop);
    ~SceneManager();

    void Register(std::string name, int buildIndex, Builder builder);
    bool IsRegistered(const std::string& name) const;

    // `loaded` runs once the scene is built (its objects have woken; they start in the same frame). A
    // builder that throws is logged, and then `loaded` never runs.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single, Loaded loaded = {});
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single, Loaded loaded = {});
    void UnloadScene(const std::string& name, std::function<void()> done = {});

    Scene& ActiveScene() const { return *active_; }
    Scene* GetScene(const std::string& name) const;
    Scene& Survivors() { return *survivors_; }
    std::vector<Scene*> LoadedScenes() const;
    bool HasPending() const { return !pending_.empty(); }

    // Moves the object's top-level ancestor into the scene that survives scene changes.
    void DontDestroyOnLoad(ViewObject& object);

    // Runs the loads and unloads asked for so far. Called by the frame loop at the start of a frame.
    void ProcessPending();
    void DestroyAll();

  private:
    struct Entry {
        std::string name;
        int buildIndex;
        Builder builder;
    };
    struct Request {
        bool unload = false;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        Loaded loaded;
        std::function<void()> unloaded;
    };

    const Entry* FindEntry(const std::string& name) const;
    void Load(const Request& request);
    void Unload(const Request& request);

    FrameLoop& loop_;
    std::vector<Entry> entries_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> survivors_;
    Scene* active_ = nullptr;
    std::vector<Request> pending_;
};

}  // namespace ludo
