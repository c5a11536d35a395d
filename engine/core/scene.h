#pragma once
// A loaded scene: a name and its root objects in data order. World holds every loaded scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    bool isLoaded() const { return loaded_; }
    // Roots being destroyed are no longer counted.
    int rootCount() const;

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class World;
    std::string name_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

class World {
public:
    static const std::vector<std::unique_ptr<Scene>>& Scenes();
    static Scene* ActiveScene();
    static void SetActiveScene(Scene* scene);
    // Makes an empty scene (a scene file's contents are added by the scene loader).
    static Scene* CreateScene(const std::string& name);
    // Destroys every object of the scene at once and forgets it (callers defer this to frame end).
    static void RemoveScene(Scene* scene);
    static void RemoveAllScenes();
    static Scene* FindScene(const std::string& name);

    // A new active object, under the parent or at the root of the active scene.
    static GameObject* CreateGameObject(const std::string& name, GameObject* parent = nullptr);
    // Adds a built (detached) tree under the parent or as a root of the scene, then activates it
    // (unless told not to: the caller then activates it with the others it attaches).
    static GameObject* Attach(std::unique_ptr<GameObject> tree, GameObject* parent, Scene* scene, bool activate = true);
};

}  // namespace engine
