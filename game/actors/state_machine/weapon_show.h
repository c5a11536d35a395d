#pragma once
// The weapon an actor draws while it attacks: the "Attack" state shows and hides the renderer's
// object; a firing skill swaps its sprite.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"

namespace Combat {

class WeaponShow : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> WeaponRenderer;

    void ChgWeaponSprite(std::shared_ptr<engine::Sprite> sprite);
};

}  // namespace Combat
