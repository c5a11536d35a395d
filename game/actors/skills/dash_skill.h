#pragma once
// A skill copy that dashes its firing actor along the actor's move input: the actor waits in
// "Wait" while its body runs at `dashSpeed` for `duration` seconds of game time, then it stops and
// goes back to "Idle". The copy must live at least `duration`, or the actor stays in "Wait".
#include "engine/core/component.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/routine/routine.h"

class FireSkillActorHolder;

class DashSkill : public engine::Component {
public:
    float dashSpeed = 0;
    float duration = 0.5f;
    engine::Ref<FireSkillActorHolder> _actorHolder;
    engine::Ref<engine::Rigidbody2D> _actorRb;
    engine::Vec2 _dir{0, 0};

    void Awake() override;
    void Start() override;

private:
    engine::Routine Dash();
};
