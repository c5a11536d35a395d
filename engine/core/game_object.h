#pragma once
// A named object in a scene: tag, layer, active flag, transform, children in data order, components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/component.h"

namespace engine {

class Component;
class Scene;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Identity.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    Scene* scene() const { return scene_; }

    // Activation.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Transform: position, z rotation in degrees, scale; local values relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 position() const;
    void setPosition(Vec3 p);
    float rotation() const;
    void setRotation(float degrees);
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 right() const;  // the object's x axis in the world
    Vec2 up() const;
    void Translate(Vec3 delta) { setPosition(position() + delta); }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    GameObject* root();
    // Moves under a new parent (null: scene root), keeping the world position unless told not to.
    void SetParent(GameObject* parent, bool keepWorld = true);
    // Children being destroyed are no longer counted, indexed or found.
    int childCount() const;
    GameObject* GetChild(int index) const;
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    // Direct child by name; a path "a/b" walks down. Inactive children count.
    GameObject* Find(std::string_view path) const;
    GameObject* FirstChild() const { return GetChild(0); }
    // Every child still held, in order, those being destroyed included (they go at frame end).
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    bool IsChildOf(const GameObject* ancestor) const;
    // Slash-separated path from the scene root, for log lines.
    std::string path() const;

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Adds at run time: created (and enabled) at once when the object is active.
    template <class T, class... A> T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    // Calls a registered method by name on every component that has it (clip events).
    void SendMessage(const std::string& method);
    void SendMessage(const std::string& method, const struct Arg& arg);

    // Scene-wide look-ups (every loaded scene, active objects only unless said otherwise).
    static GameObject* FindByName(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Visits this object and its descendants depth first, parent before children.
    template <class F> void ForEachInTree(F&& f, bool includeInactive = true);

private:
    friend class Lifecycle;
    friend class Scene;
    friend class SceneBuilder;
    friend class World;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

// All loaded scenes' roots in load order, for scene-wide look-ups.
std::vector<GameObject*> AllRootObjects();

template <class T> T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) return t;
    return nullptr;
}
template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) out.push_back(t);
    return out;
}
template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_) {
        if (!includeInactive && !child->activeSelf_) continue;
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}
template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->ForEachInTree(
        [&](GameObject* o) {
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}
template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}
template <class F> void GameObject::ForEachInTree(F&& f, bool includeInactive) {
    if (!includeInactive && !activeSelf_) return;
    f(this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInTree(f, includeInactive);
}
template <class T> T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* root : AllRootObjects()) {
        T* found = nullptr;
        root->ForEachInTree(
            [&](GameObject* o) {
                if (!found) found = o->GetComponent<T>();
            },
            includeInactive);
        if (found) return found;
    }
    return nullptr;
}
template <class T> std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : AllRootObjects())
        root->ForEachInTree(
            [&](GameObject* o) {
                for (T* t : o->GetComponents<T>()) out.push_back(t);
            },
            includeInactive);
    return out;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace engine
