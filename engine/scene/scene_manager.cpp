/*
 * Loads and unloads scenes, either at once through LoadSceneNow or queued for the end of the
 * frame. LoadScene stores one pending name, while the async calls add operations to a shared list.
 * Tick counts down the waiting loads before each update, and EndOfFrame handles the pending name
 * first, then the operations that are ready. Loop hooks registered at program start drive both.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/loop.h"
#include "engine/core/paths.h"
#include "engine/scene/scene_builder.h"

namespace engine {
namespace {
struct State {
    std::string pendingSingle;
    std::vector<std::shared_ptr<AsyncOperation>> ops;
    bool hooked = false;
};
State& S() {
    static State s;
    return s;
}

std::string ScenePath(const std::string& name) { return "scenes/" + name + ".json"; }

// The flag keeps the hooks from being added twice; Reset leaves it set because it clears only the
// queued work.
void EnsureHooked() {
    if (S().hooked) return;
    S().hooked = true;
    Loop::AddHook(Phase::BeforeUpdate, [] { SceneManager::Tick(); });
    Loop::AddHook(Phase::EndOfFrame, [] { SceneManager::EndOfFrame(); });
    Loop::AddResetHook([] { SceneManager::Reset(); });
}
[[maybe_unused]] const bool hooked = (EnsureHooked(), true);
}  // namespace

// A callback added after completion runs immediately, so callers need not check whether the
// operation has already finished.
void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (done_)
        callback(*this);
    else
        callbacks_.push_back(std::move(callback));
}

// The state is set first so that callbacks see a finished operation. They are moved out before
// running: one that calls OnCompleted again is then run directly and cannot alter the list being
// walked.
void AsyncOperation::Complete() {
    done_ = true;
    progress_ = 1;
    auto cbs = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : cbs) cb(*this);
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    std::string error;
    if (SceneList(names, &error)) return names;
    if (!error.empty()) Log::Error(error);
    return {};
}

// Returns false only for a list that is present but unusable, with names left empty and the reason
// in error if given. A missing list is not a failure, even when no scene files are found.
bool SceneManager::SceneList(std::vector<std::string>& names, std::string* error) {
    names.clear();
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path list = Paths::DataDir() / kSceneList;
    // Without a list (a test's small data folder) the scene files themselves are the list, by name;
    // a list that is there but broken is an error, never a silent guess at the first scene.
    if (!fs::exists(fs::symlink_status(list, ec))) {
        for (auto& e : fs::directory_iterator(Paths::DataDir() / "scenes", ec))
            if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
        // Directory iteration has no specified order; sorting makes the result repeatable.
        std::sort(names.begin(), names.end());
        return true;
    }
    try {
        Json j = ReadDataJson(std::string(kSceneList));
        const Json& scenes = j.at("scenes");
        if (!scenes.is_array()) throw std::runtime_error("\"scenes\" is not a list of names");
        for (auto& n : scenes) names.push_back(n.get<std::string>());
        if (names.empty()) throw std::runtime_error("\"scenes\" lists no scene");
        return true;
    } catch (const std::exception& e) {
        // An entry that is not a string throws midway, so the names gathered before it are
        // discarded.
        names.clear();
        if (error) *error = "The scene list " + list.string() + " cannot be used: " + e.what();
        return false;
    }
}

bool SceneManager::Exists(const std::string& name) {
    std::error_code ec;
    return !name.empty() && std::filesystem::is_regular_file(Paths::DataDir() / ScenePath(name), ec);
}

// Only the name is kept, so the last call in a frame wins, and a name that does not exist is
// reported at the end of the frame.
void SceneManager::LoadScene(const std::string& name) { S().pendingSingle = name; }

Scene* SceneManager::LoadSceneNow(const std::string& name, bool additive) {
    if (!Exists(name)) {
        Log::Error("Scene '" + name + "' does not exist (no " + ScenePath(name) + " in " +
                   Paths::DataDir().string() + ")");
        return nullptr;
    }
    // The file is read and parsed before any scene is removed, so a missing or malformed one
    // leaves the current scenes in place.
    Json doc;
    try {
        doc = ReadDataJson(ScenePath(name));
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
    if (!additive) World::RemoveAllScenes();
    Scene* scene = World::CreateScene(name);
    // Made active before its objects are built, so that an Awake which instantiates at the active
    // scene's root puts the copy in this scene.
    if (!additive) World::SetActiveScene(scene);
    BuildSceneContents(scene, doc, ScenePath(name));
    return scene;
}

// An unknown scene gives an operation that is already done and failed and is never queued;
// OnCompleted on it calls back at once.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, bool additive) {
    auto op = std::make_shared<AsyncOperation>();
    op->name_ = name;
    op->additive_ = additive;
    if (!Exists(name)) {
        Log::Error("Scene '" + name + "' does not exist");
        op->failed_ = true;
        op->done_ = true;
        return op;
    }
    S().ops.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    op->unload_ = true;
    op->scene_ = scene;
    // No countdown: the unload happens at the next EndOfFrame, which does not look at
    // allowSceneActivation for unloads.
    op->framesLeft_ = 0;
    if (scene) op->name_ = scene->name();
    S().ops.push_back(op);
    return op;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded()) return false;
    World::SetActiveScene(scene);
    return true;
}

void SceneManager::Reset() {
    S().pendingSingle.clear();
    S().ops.clear();
}

void SceneManager::Tick() {
    for (auto& op : S().ops) {
        if (op->unload_ || op->done_) continue;
        if (op->framesLeft_ > 0) {
            --op->framesLeft_;
            // Progress stops at 0.9 until the scene is really loaded: with 2, 1 and 0 frames left
            // it is 0.3, 0.6 and 0.9. Complete sets it to 1.
            op->progress_ = 0.9f * (1.0f - static_cast<float>(op->framesLeft_) / 3.0f);
        }
    }
}

void SceneManager::EndOfFrame() {
    if (!S().pendingSingle.empty()) {
        // The name is taken and cleared before loading, so a LoadScene call from an Awake of the
        // new scene is kept for the next end of frame. Likewise, operations queued during the load
        // survive, since the list is cleared first.
        std::string name = std::move(S().pendingSingle);
        S().pendingSingle.clear();
        S().ops.clear();
        SceneManager::LoadSceneNow(name, false);
    }
    // Works on a copy because loading and callbacks can add to the shared list, which would
    // invalidate the iteration. Operations added meanwhile wait for the next frame.
    auto ops = S().ops;
    for (auto& op : ops) {
        if (op->done_) continue;
        if (op->unload_) {
            if (op->scene_ && op->scene_->isLoaded()) World::RemoveScene(op->scene_);
            op->scene_ = nullptr;
            op->Complete();
            continue;
        }
        // With allowSceneActivation off, a load stays queued at 0.9 for as many frames as the
        // caller holds it.
        if (op->framesLeft_ > 0 || !op->allowSceneActivation) continue;
        op->scene_ = SceneManager::LoadSceneNow(op->name_, op->additive_);
        // The file existed when queued but may be gone or unreadable now; the failure is recorded
        // before Complete so that callbacks can see it.
        op->failed_ = op->scene_ == nullptr;
        op->Complete();
    }
    std::erase_if(S().ops, [](auto& op) { return op->done_; });
}

}  // namespace engine
