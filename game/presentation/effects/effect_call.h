#pragma once
// Effects asked for from animation events and editor-wired event lists.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/json.h"
#include "game/presentation/effects/effect_enum.h"

class EffectCall : public engine::Component {
public:
    EffectEnum effect = EffectEnum::Attack;
    // The hero (the object tagged "Player"), found on first use.
    engine::Ref<engine::GameObject> _player;

    // The effect at this object's position.
    void CallEffect();
    // The effect at the hero's position; nothing without a hero.
    void CallEffectToPlayer();
    // Switches the hero's sprite drawing on or off.
    void ShowPlayerView(bool show);
    // The camera's short hit shake.
    void ShakeCamera();

private:
    engine::GameObject* Player();
};

struct EffectCallDetail {
    engine::Vec3 offset;
    EffectEnum effect = EffectEnum::Attack;
    // Attach the effect to the owner.
    bool selfParent = false;
};

class EffectCallGroup : public engine::Component {
public:
    std::vector<EffectCallDetail> effects;

    // The detail's effect at the owner's position plus its offset, the x offset mirrored with the
    // owner. An index outside the list shows nothing.
    void CallEffectByIndex(int index);
};

// Designers' data: {"offset": [x, y, z], "effect": "DustEffect", "selfParent": true}; absent keys
// keep their defaults.
void from_json(const engine::Json& j, EffectCallDetail& d);
