/*
 * Ownership runs from the world to its scenes, from a scene to its roots and from a parent to its
 * children, all by unique pointer. Trees enter through Attach, which sets their links before
 * activating them, and leave with RemoveScene, which destroys the objects before the scene itself.
 * The active scene is a plain pointer, moved on when its scene is removed.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/lifecycle.h"

namespace engine {
namespace {
struct WorldState {
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* active = nullptr;
};
WorldState& W() {
    static WorldState w;
    return w;
}
}  // namespace

Scene::~Scene() = default;

// Builds a new list on each call, so a caller may destroy roots while walking it, as RemoveScene
// does.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        if (!r->isDestroying()) out.push_back(r.get());
    return out;
}

int Scene::rootCount() const {
    int n = 0;
    for (auto& r : roots_) n += !r->isDestroying();
    return n;
}

const std::vector<std::unique_ptr<Scene>>& World::Scenes() { return W().scenes; }
Scene* World::ActiveScene() { return W().active; }
void World::SetActiveScene(Scene* scene) { W().active = scene; }

Scene* World::CreateScene(const std::string& name) {
    W().scenes.push_back(std::make_unique<Scene>(name));
    Scene* s = W().scenes.back().get();
    if (!W().active) W().active = s;
    return s;
}

void World::RemoveScene(Scene* scene) {
    if (!scene) return;
    for (GameObject* root : scene->GetRootGameObjects()) Lifecycle::DestroyImmediate(root);
    scene->loaded_ = false;
    auto& list = W().scenes;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == scene; });
    // Keeps the scene alive until the function returns, so it is out of the list and no longer
    // active by the time its destructor runs.
    std::unique_ptr<Scene> owned;
    if (it != list.end()) {
        owned = std::move(*it);
        list.erase(it);
    }
    // The oldest remaining scene takes over, or none if the list is empty.
    if (W().active == scene) W().active = list.empty() ? nullptr : list.front().get();
}

void World::RemoveAllScenes() {
    while (!W().scenes.empty()) RemoveScene(W().scenes.back().get());
}

// Names need not be unique; the scene created first wins.
Scene* World::FindScene(const std::string& name) {
    for (auto& s : W().scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

GameObject* World::CreateGameObject(const std::string& name, GameObject* parent) {
    return Attach(std::make_unique<GameObject>(name), parent, nullptr);
}

GameObject* World::Attach(std::unique_ptr<GameObject> tree, GameObject* parent, Scene* scene, bool activate) {
    GameObject* raw = tree.get();
    // A parent decides the scene, overriding the argument; without either, the active scene is
    // used. If there is none, the new "Untitled" scene also becomes the active one.
    Scene* target = parent ? parent->scene() : (scene ? scene : ActiveScene());
    if (!target) target = CreateScene("Untitled");
    raw->parent_ = parent;
    // The whole tree must know its scene before activation below; raw stays valid because moving
    // the pointer does not move the object.
    raw->ForEachInTree([&](GameObject* g) { g->scene_ = target; });
    if (parent)
        parent->children_.push_back(std::move(tree));
    else
        target->roots_.push_back(std::move(tree));
    if (activate) Lifecycle::Activate(raw);
    return raw;
}

}  // namespace engine
