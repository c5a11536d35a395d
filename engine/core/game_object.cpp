/*
 * Keeps a tree of objects in which each parent, or the scene for a root, owns its children through
 * unique_ptr. The parent_ and scene_ pointers only refer back and must match the list that holds
 * the object. World placement is not stored: it is worked out from the local values up the parent
 * chain at each call. SetActive and SetParent call Lifecycle only when the object's effective
 * activity changes.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then components, so nothing outlives what it hangs on.
    children_.clear();
    components_.clear();
}

void GameObject::setLayer(int layer) {
    // Layers run from 0 to 31; anything else is logged and the old layer stays.
    if (layer < 0 || layer > 31) {
        Log::Warning("Layer " + std::to_string(layer) + " out of range on " + path());
        return;
    }
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    // An object with neither scene nor parent counts as inactive, whatever its own flag says.
    return scene_ != nullptr || parent_ != nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent the flag is only stored, since the object's effective state does
    // not change.
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    bool attached = scene_ != nullptr;
    activeSelf_ = active;
    if (!parentActive || !attached) return;
    if (active)
        Lifecycle::Activate(this);
    else
        Lifecycle::Deactivate(this);
}

namespace {
// Turns counter-clockwise: (1, 0) by 90 degrees gives (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// Scales, rotates, then moves, and passes the result up to the parent. With scale 2, rotation 90
// and position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2). Z is only
// shifted, not scaled.
Vec3 GameObject::TransformPoint(Vec3 local) const {
    Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    Vec2 p = Rotate(scaled, localRotation_) + localPosition_.xy();
    Vec3 here{p.x, p.y, local.z + localPosition_.z};
    return parent_ ? parent_->TransformPoint(here) : here;
}

// Undoes TransformPoint in the opposite order, outermost ancestor first: (5, 2) in the example
// there goes back to (1, 0). An axis with scale 0 is divided by 1 to avoid dividing by zero.
Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec2 d = Rotate(inParent.xy() - localPosition_.xy(), -localRotation_);
    float sx = localScale_.x != 0 ? localScale_.x : 1, sy = localScale_.y != 0 ? localScale_.y : 1;
    return {d.x / sx, d.y / sy, inParent.z - localPosition_.z};
}

// localPosition_ is already in the parent's space, so it goes through the parent's transform and
// not this object's own.
Vec3 GameObject::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void GameObject::setPosition(Vec3 p) { localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p; }

float GameObject::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

// Under a parent at 30 degrees, setting 90 stores 60, which rotation() adds up to 90 again.
void GameObject::setRotation(float degrees) { localRotation_ = parent_ ? degrees - parent_->rotation() : degrees; }

// Multiplies axis by axis and leaves rotation out of account.
Vec3 GameObject::lossyScale() const {
    if (!parent_) return localScale_;
    Vec3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vec2 GameObject::right() const { return Rotate({1, 0}, rotation()); }
Vec2 GameObject::up() const { return Rotate({0, 1}, rotation()); }

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_ && (newParent || scene_)) return;
    // Hanging an object under itself or its own descendant would make a loop of parents, and the
    // walks up the chain would not end.
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error("Cannot parent " + path() + " under its own descendant");
        return;
    }
    // These must be read before the move, because they depend on the old parent.
    Vec3 worldPos = position();
    float worldRot = rotation();
    bool wasActive = activeInHierarchy();
    // Holds ownership between the two lists; erasing the entry without it would destroy this
    // object in the middle of its own method.
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
        if (it != list.end()) {
            self = std::move(*it);
            list.erase(it);
        }
    };
    if (parent_)
        take(parent_->children_);
    else if (scene_)
        take(scene_->roots_);
    if (!self) {
        // Only objects of a scene can move; a tree still being built is placed by its builder.
        Log::Error("Cannot move " + path() + ": it is not in a scene");
        return;
    }
    // A new parent decides the scene; an object made a root stays in its own scene, or joins the
    // active one if it has none.
    Scene* targetScene = newParent ? newParent->scene_ : (scene_ ? scene_ : World::ActiveScene());
    parent_ = newParent;
    ForEachInTree([&](GameObject* g) { g->scene_ = targetScene; });
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else if (targetScene)
        targetScene->roots_.push_back(std::move(self));
    else
        (void)self.release();
    // The setters convert through the new parent, so they run after the link is made. Local scale
    // is kept as it is, so the world scale may change.
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
    // A move between two active places runs no lifecycle call.
    bool nowActive = activeInHierarchy();
    if (nowActive && !wasActive)
        Lifecycle::Activate(this);
    else if (!nowActive && wasActive)
        Lifecycle::Deactivate(this);
}

// Children being destroyed stay in the list until they are removed, so the list's size may be
// larger than this count.
int GameObject::childCount() const {
    int n = 0;
    for (auto& c : children_) n += !c->destroying_;
    return n;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0) return nullptr;
    // The index drops only on live children: with A, a dying B and C, index 1 gives C.
    for (auto& c : children_)
        if (!c->destroying_ && index-- == 0) return c.get();
    return nullptr;
}

int GameObject::siblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return 0;
    int index = 0;
    for (auto& s : *list) {
        if (s.get() == this) return index;
        index += !s->destroying_;
    }
    return 0;
}

// The index counts the siblings that are not being destroyed, as siblingIndex and GetChild do.
void GameObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    auto from = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == this; });
    if (from == list->end()) return;
    // Taking the object out first means it does not count itself: moving A to 1 in A, B, C leaves
    // B, C and inserts before C, giving B, A, C. A negative index means the front, and one too
    // large the end.
    auto self = std::move(*from);
    list->erase(from);
    // Insert before the live sibling that should follow, or at the end.
    auto at = list->end();
    int live = 0;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if ((*it)->destroying_) continue;
        if (live++ == std::max(0, index)) {
            at = it;
            break;
        }
    }
    list->insert(at, std::move(self));
}

// Follows the path down from this object, inactive children included. An empty path gives the
// object itself. Where siblings share a name only the first live one is followed, without coming
// back to try the others.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view piece = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name_ == piece && !c->destroying_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

// An object is not its own child, which is why SetParent tests for that case separately.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    // The component is owned and linked before Lifecycle wakes it, so Awake can already use its
    // object.
    components_.push_back(std::move(component));
    Lifecycle::AwakeAddedComponent(raw);
    return raw;
}

void GameObject::SendMessage(const std::string& method) { SendMessage(method, Arg{}); }

void GameObject::SendMessage(const std::string& method, const Arg& arg) {
    // A called method may add or destroy components, so the targets are gathered first and each is
    // checked again before its turn.
    std::vector<Ref<Component>> targets;
    for (auto& c : components_) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || c->isDestroying()) continue;
        const TypeInfo* info = TypeOf(c);
        // The lookup is told whether an argument was sent; a component without a fitting method is
        // passed over.
        const MethodInfo* m = info ? info->FindMethod(method, arg.kind != ArgKind::None) : nullptr;
        if (!m) continue;
        Lifecycle::Guard(c, method.c_str(), [&] { m->invoke(c, arg); });
    }
}

std::vector<GameObject*> AllRootObjects() {
    std::vector<GameObject*> out;
    for (auto& s : World::Scenes())
        for (GameObject* r : s->GetRootGameObjects()) out.push_back(r);
    return out;
}

// With a slash, the first piece must name an active root and the rest is followed from there; a
// plain name is searched for throughout each root's tree.
GameObject* GameObject::FindByName(std::string_view nameOrPath) {
    auto slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    for (GameObject* root : AllRootObjects()) {
        if (slash != std::string_view::npos) {
            if (root->name_ == first && root->activeInHierarchy()) {
                GameObject* g = root->Find(nameOrPath.substr(slash + 1));
                // If this root lacks the rest of the path, or what it leads to is inactive, the
                // next root of the same name is tried.
                if (g && g->activeInHierarchy()) return g;
            }
            continue;
        }
        root->ForEachInTree(
            [&](GameObject* o) {
                // The walk goes on after a match, so this keeps the first one.
                if (!found && o->name_ == nameOrPath && !o->destroying_) found = o;
            },
            false);
        if (found) return found;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    // Gathers every match even though only the first is returned; an unused tag gives null.
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* root : AllRootObjects())
        root->ForEachInTree(
            [&](GameObject* o) {
                if (o->tag_ == tag && !o->destroying_) out.push_back(o);
            },
            false);
    return out;
}

}  // namespace engine
