#include "game/presentation/camera/rotate_around_target.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/reflect/registry.h"

void RotateAroundTarget::Start() {
    curPos = {0, 0, 0};
    if (!target) target = gameObject()->parent();
}

void RotateAroundTarget::FixedUpdate() {
    engine::GameObject* t = target.get();
    if (!t) return;
    constexpr float kTurn = 2 * engine::kPi;
    angle += speed * engine::Time::fixedDeltaTime();
    // Both ends wrap: a reverse orbit would otherwise let the angle fall without bound and lose
    // precision over a long scene.
    if (angle >= kTurn || angle < 0) {
        angle = std::fmod(angle, kTurn);
        if (angle < 0) angle += kTurn;
        if (angle >= kTurn) angle = 0;
    }
    engine::Vec3 centre = t->position();
    curPos = {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), 0};
    gameObject()->setPosition(curPos);
}

MIMIC_REGISTER(RotateAroundTarget) {
    type.field("speed", &RotateAroundTarget::speed)
        .field("radius", &RotateAroundTarget::radius)
        .field("target", &RotateAroundTarget::target)
        .field("angle", &RotateAroundTarget::angle);
}
