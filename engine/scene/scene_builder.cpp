/*
 * Builds detached GameObject trees from JSON nodes or from live objects, then hands them to World
 * to be attached. Both routes take two passes. BuildNode creates objects and components while
 * recording ids and queuing field data, and ApplyFields writes the queued fields once the ids are
 * known; Clone likewise fills a remap table and a pair list before CopyFields runs. Copies end in
 * Place, which names, positions and attaches them one tree at a time, while BuildSceneContents
 * attaches all roots of a scene file first and activates them together.
 */
#include "engine/scene/scene_builder.h"

#include "engine/assets/asset_store.h"
#include "engine/core/lifecycle.h"
#include "engine/reflect/apply_fields.h"
#include "engine/reflect/registry.h"

namespace engine {

SceneBuilder::SceneBuilder(std::string file) { ctx_.file = std::move(file); }

namespace {
// Keys that are absent leave the object's present values alone, which is how a template copy keeps
// the template's transform where the node states none.
void ReadTransform(GameObject& o, const Json& node) {
    if (node.contains("position")) o.setLocalPosition(node["position"].get<Vec3>());
    if (node.contains("rotation")) o.setLocalRotation(JsonToFloat(node["rotation"]));
    if (node.contains("scale")) {
        Vec3 s = node["scale"].get<Vec3>();
        // A scale given without z gets z = 1, so [2, 3] becomes (2, 3, 1) and the depth is not
        // flattened or left to the Vec3 reader.
        if (node["scale"].is_array() && node["scale"].size() == 2) s.z = 1;
        if (node["scale"].is_object() && !node["scale"].contains("z")) s.z = 1;
        o.setLocalScale(s);
    }
}
void ReadIdentity(GameObject& o, const Json& node) {
    if (node.contains("name")) o.setName(node["name"].get<std::string>());
    if (node.contains("tag")) o.setTag(node["tag"].get<std::string>());
    if (node.contains("layer")) o.setLayer(JsonToInt(node["layer"]));
}
}  // namespace

// The path is the node's place in the JSON and serves error messages. The ids and queued fields
// hold raw pointers into the tree, so the returned tree has to stay alive until ApplyFields has
// run.
std::unique_ptr<GameObject> SceneBuilder::BuildNode(const Json& node, const std::string& path) {
    ctx_.path = path;
    if (!node.is_object()) {
        ctx_.Error("an object must be a JSON object");
        return nullptr;
    }
    std::unique_ptr<GameObject> obj;
    try {
        if (node.contains("template")) {
            std::string tpath = node["template"].get<std::string>();
            std::shared_ptr<Template> t;
            try {
                t = AssetStore::Load<Template>(tpath);
            } catch (const std::exception& e) {
                ctx_.Error(e.what());
            }
            if (!t) {
                ctx_.Error("template " + tpath + " could not be loaded");
                return nullptr;
            }
            keepAlive_.push_back(t);
            // The template gets a builder of its own, so its ids live in a separate table: id 2 in
            // the template and id 2 in this file are different objects. Its fields are applied
            // right here, before this builder's queue is run, so the overrides queued below are
            // written last and win.
            SceneBuilder inner(t->path);
            obj = inner.BuildNode(t->root, "");
            inner.ApplyFields();
            ctx_.errors += inner.errors();
            if (!obj) return nullptr;
            ctx_.path = path;
        } else {
            obj = std::make_unique<GameObject>(node.value("name", std::string("GameObject")));
        }
        ReadIdentity(*obj, node);
        ReadTransform(*obj, node);
        // Only the flag is stored. The tree is still detached, so nothing wakes until it is
        // attached.
        if (node.contains("active")) obj->activeSelf_ = node["active"].get<bool>();
        // Assigning through the map means that an id used twice in one file ends up pointing at
        // the last object or component built with it.
        if (node.contains("id")) ctx_.ids[JsonToInt64(node["id"])] = obj.get();

        // Handled before the node's own components are created, so an override can match only a
        // component that came with the template.
        if (node.contains("overrides")) {
            for (auto& [typeName, fields] : node["overrides"].items()) {
                const TypeInfo* type = Registry::Find(typeName);
                Component* target = nullptr;
                // The search does not stop at the first hit: with two matching components the last
                // one takes the override. An unregistered type name leaves the target null and is
                // reported as having no component.
                if (type)
                    for (auto& c : obj->components())
                        if (type->isInstance(c.get())) target = c.get();
                if (!target) {
                    ctx_.path = path + "/overrides/" + typeName;
                    ctx_.Error("no component '" + typeName + "' to override");
                    continue;
                }
                // The queue keeps a pointer to the JSON, not a copy, so the document must outlive
                // ApplyFields.
                pending_.push_back({target, type, &fields, path + "/overrides/" + typeName});
            }
        }

        if (node.contains("components")) {
            const Json& comps = node["components"];
            for (std::size_t i = 0; i < comps.size(); ++i) {
                const Json& cj = comps[i];
                std::string cpath = path + "/components/" + std::to_string(i);
                ctx_.path = cpath;
                std::string typeName = cj.value("type", std::string());
                const TypeInfo* type = Registry::Find(typeName);
                // A type can be registered and still have no factory, hence the two messages.
                // Either way only this component is skipped and the rest of the object is built.
                if (!type || !type->createComponent) {
                    ctx_.Error(type ? "type '" + typeName + "' is not a component that can be created"
                                    : "unknown type '" + typeName + "'");
                    continue;
                }
                std::unique_ptr<Component> c = type->createComponent();
                c->gameObject_ = obj.get();
                c->enabled_ = cj.value("enabled", true);
                if (cj.contains("id")) ctx_.ids[JsonToInt64(cj["id"])] = c.get();
                if (cj.contains("fields")) pending_.push_back({c.get(), type, &cj["fields"], cpath + "/fields"});
                // Moving the unique_ptr does not move the component, so the raw pointers already
                // stored in the id table and the queue stay valid.
                obj->components_.push_back(std::move(c));
            }
        }

        if (node.contains("children")) {
            const Json& kids = node["children"];
            for (std::size_t i = 0; i < kids.size(); ++i) {
                // The recursion shares this builder's id table and queue, so ids reach across the
                // whole file. A child that fails is left out and its siblings are still built.
                auto child = BuildNode(kids[i], path + "/children/" + std::to_string(i));
                if (!child) continue;
                child->parent_ = obj.get();
                obj->children_.push_back(std::move(child));
            }
        }
    } catch (const Json::exception& e) {
        // Wrongly typed data ends this node but not its parent or siblings. What was built so far
        // is returned, which is null if the object did not exist yet, as when a plain node has a
        // number for its name.
        ctx_.Error(std::string("bad object data: ") + e.what());
    }
    return obj;
}

// Runs the queue in build order, restoring each entry's path so that errors name the right place.
// Clearing it afterwards keeps a second call from writing the fields again.
void SceneBuilder::ApplyFields() {
    for (auto& p : pending_) {
        ctx_.path = p.path;
        engine::ApplyFields(p.target, *p.type, *p.fields, ctx_);
    }
    pending_.clear();
}

// The tree must not be null. When world is false, position and rotation are ignored and the tree
// keeps its own local transform under the parent.
GameObject* SceneBuilder::Place(std::unique_ptr<GameObject> tree, Vec3 position, float rotation, GameObject* parent, bool world) {
    // The suffix is added on every copy, so copying "Bat(Clone)" gives "Bat(Clone)(Clone)".
    tree->setName(tree->name() + "(Clone)");
    GameObject* raw = tree.get();
    // Placed before activation so that creation hooks see the final transform.
    if (world && parent) {
        // The parent is set for a moment so that the world setters can work out local values
        // relative to it, then cleared because Attach does the real linking.
        tree->parent_ = parent;
        tree->setPosition(position);
        tree->setRotation(rotation);
        tree->parent_ = nullptr;
    } else if (world) {
        tree->setLocalPosition(position);
        tree->setLocalRotation(rotation);
    }
    World::Attach(std::move(tree), parent, nullptr);
    return raw;
}

// Each call builds from the template's JSON with a fresh id table, so two copies share no objects.
// The result is null only when the root itself cannot be built; smaller errors are reported and
// the copy still appears.
GameObject* Instantiate(const Template& t, Vec3 position, float rotation, GameObject* parent) {
    SceneBuilder b(t.path);
    auto tree = b.BuildNode(t.root, "");
    b.ApplyFields();
    if (!tree) return nullptr;
    return SceneBuilder::Place(std::move(tree), position, rotation, parent, true);
}

GameObject* Instantiate(const Template& t, GameObject* parent) {
    SceneBuilder b(t.path);
    auto tree = b.BuildNode(t.root, "");
    b.ApplyFields();
    if (!tree) return nullptr;
    return SceneBuilder::Place(std::move(tree), {}, 0, parent, false);
}

// Copies structure and object state only; the new components keep their initial field values until
// CopyFields runs over the pairs. The remap table and the pair list are shared by the whole
// recursion and map each source object and component to its copy.
std::unique_ptr<GameObject> SceneBuilder::Clone(const GameObject* src, CopyContext& ctx,
                                                std::vector<std::pair<Component*, const Component*>>& pairs) {
    auto copy = std::make_unique<GameObject>(src->name());
    copy->tag_ = src->tag_;
    copy->layer_ = src->layer_;
    copy->activeSelf_ = src->activeSelf_;
    copy->localPosition_ = src->localPosition_;
    copy->localRotation_ = src->localRotation_;
    copy->localScale_ = src->localScale_;
    ctx.remap[src] = copy.get();
    for (auto& c : src->components()) {
        // Components on their way out are not copied, and the same goes for children below.
        if (c->isDestroying()) continue;
        const TypeInfo* type = TypeOf(c.get());
        if (!type || !type->createComponent) {
            Log::Warning("Copy of " + src->path() + ": component " + TypeNameOf(*c) + " is not registered, left out");
            continue;
        }
        std::unique_ptr<Component> cc = type->createComponent();
        cc->gameObject_ = copy.get();
        cc->enabled_ = c->enabled();
        ctx.remap[c.get()] = cc.get();
        pairs.emplace_back(cc.get(), c.get());
        copy->components_.push_back(std::move(cc));
    }
    for (auto& child : src->children()) {
        if (child->isDestroying()) continue;
        auto cc = Clone(child.get(), ctx, pairs);
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

namespace {
std::unique_ptr<GameObject> CopyLive(const GameObject* original) {
    CopyContext ctx;
    std::vector<std::pair<Component*, const Component*>> pairs;
    auto tree = SceneBuilder::Clone(original, ctx, pairs);
    // Fields wait until the whole tree is cloned, because a root component may refer to a child
    // that enters the remap table later. TypeOf cannot be null here, since Clone pairs only
    // components with a registered type.
    for (auto& [dst, src] : pairs) CopyFields(dst, src, *TypeOf(src), ctx);
    return tree;
}
}  // namespace

GameObject* Instantiate(GameObject* original, Vec3 position, float rotation, GameObject* parent) {
    if (!original) return nullptr;
    return SceneBuilder::Place(CopyLive(original), position, rotation, parent, true);
}

GameObject* Instantiate(GameObject* original, GameObject* parent) {
    if (!original) return nullptr;
    return SceneBuilder::Place(CopyLive(original), {}, 0, parent, false);
}

int BuildSceneContents(Scene* scene, const Json& doc, const std::string& file) {
    // One builder serves all roots, so an object in one root can refer to an id in another.
    SceneBuilder b(file);
    std::vector<std::unique_ptr<GameObject>> roots;
    if (doc.contains("objects")) {
        const Json& objs = doc["objects"];
        for (std::size_t i = 0; i < objs.size(); ++i)
            if (auto o = b.BuildNode(objs[i], "/objects/" + std::to_string(i))) roots.push_back(std::move(o));
    }
    // Fields are set before anything is attached, so Awake already sees the values from the file.
    b.ApplyFields();
    // Every object of the file exists before any of them wakes, so look-ups by name, tag or type
    // in Awake and OnEnable see the whole scene.
    std::vector<GameObject*> attached;
    for (auto& r : roots) attached.push_back(World::Attach(std::move(r), nullptr, scene, false));
    Lifecycle::Activate(attached);
    return b.errors();
}

}  // namespace engine
