#include "game/presentation/ui/ui_map_reset.h"

#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"

using engine::GameObject;

namespace {
// The camera's follower: its first component with a follow switch by the name "isFollow".
engine::Component* FollowerOf(GameObject* o) {
    for (const auto& c : o->components()) {
        const engine::TypeInfo* type = engine::TypeOf(c.get());
        if (type && type->FindField("isFollow")) return c.get();
    }
    return nullptr;
}
}  // namespace

void UIMapReset::FindCamera() {
    GameObject* found = GameObject::FindWithTag("MapCamera");
    if (!found && mapCamera) found = engine::Instantiate(*mapCamera, engine::Vec3{0, 0, -10}, 0);
    if (!found) return;
    _follow = FollowerOf(found);
    _camera = found->GetComponent<engine::Camera>();
}

void UIMapReset::Start() {
    // The first enable may have found it already; looking again would copy a second camera when
    // the template carries no tag.
    if (!_camera) FindCamera();
}

void UIMapReset::OnEnable() {
    if (!_camera) FindCamera();
    engine::Camera* camera = _camera.get();
    if (!camera) return;
    // Where the game camera draws into the picture a full-screen image shows, that image covers
    // whatever draws straight to the screen: the map draws into the same picture, over the game.
    GameObject* main = GameObject::FindWithTag("MainCamera");
    engine::Camera* game = main ? main->GetComponent<engine::Camera>() : nullptr;
    if (game && game != camera) camera->SetTargetTexture(game->GetTargetTexture());
    camera->setEnabled(true);
    if (engine::Component* follow = _follow.get()) engine::SetFieldByName(follow, "isFollow", engine::Arg::Bool(true));
}

void UIMapReset::OnDisable() {
    if (engine::Camera* camera = _camera.get()) camera->setEnabled(false);
}

MIMIC_REGISTER(UIMapReset) { type.field("mapCamera", &UIMapReset::mapCamera); }
