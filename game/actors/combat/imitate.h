#pragma once
// Imitation: the hero takes over a monster's form (its animations, its sprite, its skills) and
// switches between that form and its own with the avatar input. `ImitateController`, one per
// scene, owns the switch and puts the held form back on the hero of each new scene;
// `ImitateHandler` is the short-lived catcher fired by the hero's imitation skill: the first
// monster it touches gives its form.
#include <memory>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/routine.h"
#include "game/actors/combat/contact_handlers.h"
#include "game/actors/combat/imitate_data.h"
#include "game/framework/singleton_mono.h"

class Actor;

namespace GameData::Cache {

class ImitateController : public BaseTool::SingletonMono<ImitateController> {
public:
    static constexpr float kPublishDelay = 0.1f;

    engine::Ref<engine::GameObject> _player;
    engine::Ref<engine::Animator> _playerAnimator;
    std::vector<engine::Ref<Skill>> _playerSkills;
    engine::Ref<engine::SpriteRenderer> _playerSR;

    // Puts the held form on / the hero's own form back on.
    void Imitate();
    void Recover();
    // The own form back on when the held one is worn; then no form is held.
    void ClearImitate();
    // The avatar input: the hero to "Idle" (unless dead), the other form, the switch effect and
    // sound. Nothing at all before the hero is known.
    void SwitchImitate(float unused);
    // Reads the form of the monster that carries `collider` and makes it the held form; none when
    // the object lacks an Actor, an Animator or a SpriteRenderer.
    std::shared_ptr<ImitateData> GetImitateData(engine::Collider2D* collider);
    // The switch itself. With no form to put on, or before the hero is known, nothing changes and
    // nothing is published. The hero's own form is saved first when none is.
    void ImitateAction(std::shared_ptr<ImitateData> toImitateData, std::shared_ptr<ImitateData> originImitateData,
                       bool imitate);
    // The hero as it stands becomes the run cache's own form.
    void SaveOriginData();
    // The hero is known and its slots have applied their own data.
    bool PlayerReady() const { return _ready; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine FindPlayer();
    engine::Routine Publish(bool imitate);
    bool _ready = false;
};

}  // namespace GameData::Cache

namespace Combat {

class ImitateHandler : public TouchTargetMono {
public:
    static constexpr float kDestroyAfterTouch = 10.0f;

    std::shared_ptr<engine::Material> effectMaterial;
    float duration = 0;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    bool touched = false;
    engine::Ref<Actor> _player;
    engine::Ref<engine::SpriteRenderer> _playerSR;

    // The take-over: the first usable monster touched gives its form; any later touch is ignored.
    void HandleTouch(engine::Collider2D* collider) override;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine TimeOut();
    engine::Routine DissolveRoutine();
};

}  // namespace Combat
