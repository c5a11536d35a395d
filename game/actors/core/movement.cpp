#include "game/actors/core/movement.h"

#include "engine/reflect/registry.h"

namespace Core {

void Movement::Awake() {
    _rb.reset(GetComponentInParent<engine::Rigidbody2D>());
    _facingDirection = 1;
}

void Movement::Update() {
    if (engine::Rigidbody2D* rb = _rb.get()) _currentVelocity = rb->velocity();
}

void Movement::SetVelocityZero() {
    if (engine::Rigidbody2D* rb = _rb.get()) rb->setVelocity({0, 0});
}

void Movement::SetVelocity(float velocity, engine::Vec2 direction) {
    if (!_canMove) return;
    engine::Rigidbody2D* rb = _rb.get();
    if (!rb) return;
    float length = direction.length();
    if (length <= 1e-5f) {
        rb->setVelocity({0, 0});
        return;
    }
    rb->setVelocity(direction * (velocity / length));
}

void Movement::SetVelocityX(float velocity, int direction) {
    if (!_canMove) return;
    engine::Rigidbody2D* rb = _rb.get();
    if (!rb) return;
    rb->setVelocity({static_cast<float>(direction) * velocity, rb->velocity().y});
}

void Movement::Flip() {
    _facingDirection = -_facingDirection;
    engine::Rigidbody2D* rb = _rb.get();
    if (!rb) return;
    // Mirrored at once rather than through a zero-length tween: a tween reads the scale only
    // when it runs, so two turns in one frame would leave the picture facing the wrong way.
    engine::GameObject* body = rb->gameObject();
    engine::Vec3 scale = body->localScale();
    scale.x = -scale.x;
    body->setLocalScale(scale);
}

MIMIC_REGISTER(Movement) {
    type.field("_canMove", &Movement::_canMove).method("CanMove", &Movement::CanMove);
}

}  // namespace Core
