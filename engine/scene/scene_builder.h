#pragma once
// Builds object trees from designers' data and copies templates and live objects.
//
// An object node:
//   {"id": 1, "name": "Door", "tag": "Untagged", "layer": 0, "active": true,
//    "position": [0, 0, 0], "rotation": 0, "scale": [1, 1, 1],
//    "components": [{"type": "Door", "id": 2, "enabled": true, "fields": {"speed": 2}}],
//    "children": [ ...nodes... ]}
// A node may instead copy a template: {"template": "templates/Bat.json", "id": 3, "name": ...,
//   "position": ..., "overrides": {"Door": {"speed": 4}}} (overrides may refer to this file's ids).
// Ids are local to their file; references inside a copy point into the copy.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/scene.h"
#include "engine/reflect/field_io.h"

namespace engine {

struct TypeInfo;

class SceneBuilder {
public:
    explicit SceneBuilder(std::string file);
    // A detached tree; its fields are set by ApplyFields once every node of the file is built.
    std::unique_ptr<GameObject> BuildNode(const Json& node, const std::string& path);
    void ApplyFields();
    int errors() const { return ctx_.errors; }
    // Names a built copy "<name>(Clone)", places it and attaches it (which activates it).
    static GameObject* Place(std::unique_ptr<GameObject> tree, Vec3 position, float rotation, GameObject* parent,
                             bool world);
    // A detached copy of a live tree; pairs lists each copied component with its source.
    static std::unique_ptr<GameObject> Clone(const GameObject* src, CopyContext& ctx,
                                             std::vector<std::pair<Component*, const Component*>>& pairs);

private:
    struct Pending {
        Object* target;
        const TypeInfo* type;
        const Json* fields;
        std::string path;
    };
    LoadContext ctx_;
    std::vector<Pending> pending_;
    std::vector<std::shared_ptr<Template>> keepAlive_;
};

// Copies a template at a world position and z rotation, under a parent or at the active scene's root.
GameObject* Instantiate(const Template& t, Vec3 position, float rotation = 0, GameObject* parent = nullptr);
GameObject* Instantiate(const Template& t, GameObject* parent);
// Copies a live object's tree (its registered fields), named "<name>(Clone)".
GameObject* Instantiate(GameObject* original, Vec3 position, float rotation = 0, GameObject* parent = nullptr);
GameObject* Instantiate(GameObject* original, GameObject* parent);
// Builds the objects of a scene file's "objects" list into the scene, then activates them all
// together: every Awake of the file, then every OnEnable.
int BuildSceneContents(Scene* scene, const Json& doc, const std::string& file);

}  // namespace engine
