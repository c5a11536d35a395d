#pragma once
// The map view's camera switch: the map camera (the object tagged "MapCamera", else a copy of
// mapCamera at (0, 0, -10)) draws only while the map panel is enabled, and each enable makes its
// follower follow the hero again. It draws where the game camera (tagged "MainCamera") draws: into
// the same picture when that one draws into a picture, in front of it by its greater depth.
#include <memory>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/render/camera.h"

class UIMapReset : public engine::Component {
public:
    std::shared_ptr<engine::Template> mapCamera;
    // The camera's follower (its FollowPlayer), reached through its member "isFollow".
    engine::Ref<engine::Component> _follow;
    engine::Ref<engine::Camera> _camera;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FindCamera();
};
