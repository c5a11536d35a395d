#pragma once
// The list of scenes and their loading: single loads, additive loads with progress and held
// activation, unloads, and the active scene. Switches happen at the end of the frame.
//   assets/scenes.json: {"scenes": ["Boot", "Start", ...]} lists them in order.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

class AsyncOperation {
public:
    // 0..0.9 while loading; held at 0.9 until activation is allowed; 1 when done.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    Scene* scene() const { return scene_; }
    bool failed() const { return failed_; }
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

private:
    friend class SceneManager;
    void Complete();
    std::string name_;
    bool additive_ = false;
    bool unload_ = false;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    int framesLeft_ = 3;
    Scene* scene_ = nullptr;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

class SceneManager {
public:
    static constexpr std::string_view kSceneList = "scenes.json";
    // The scenes in the order of scenes.json (the first is where the game starts); without that
    // file, the scene files by name. Empty, with an error line, when the list cannot be used.
    static std::vector<std::string> SceneNames();
    // As SceneNames; false, with the reason naming the file in *error, when scenes.json is there but
    // unreadable, not JSON or not a list of names.
    static bool SceneList(std::vector<std::string>& names, std::string* error);
    static bool Exists(const std::string& name);
    // Replaces every loaded scene at the end of this frame.
    static void LoadScene(const std::string& name);
    // Loads at once (boot and tests). Null, with an error line, when the scene does not exist.
    static Scene* LoadSceneNow(const std::string& name, bool additive = false);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, bool additive);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    static Scene* GetActiveScene() { return World::ActiveScene(); }
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name) { return World::FindScene(name); }
    static void Reset();
    // Loop side.
    static void Tick();
    static void EndOfFrame();
};

}  // namespace engine
