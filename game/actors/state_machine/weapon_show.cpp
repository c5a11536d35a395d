/*
 * Swaps the sprite on the referenced renderer and registers the field and method by name; without
 * a renderer the call does nothing.
 */
#include "game/actors/state_machine/weapon_show.h"

#include "engine/reflect/registry.h"

namespace Combat {

void WeaponShow::ChgWeaponSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (engine::SpriteRenderer* renderer = WeaponRenderer.get()) renderer->sprite = std::move(sprite);
}

MIMIC_REGISTER(WeaponShow) {
    type.field("WeaponRenderer", &WeaponShow::WeaponRenderer).method("ChgWeaponSprite", &WeaponShow::ChgWeaponSprite);
}

}  // namespace Combat
