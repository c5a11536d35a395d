#pragma once
// An actor's velocity and facing: sets the rigid body's velocity while movement is allowed and
// mirrors the body's object when it turns.
#include "engine/core/component.h"
#include "engine/physics/rigidbody2d.h"
#include "game/actors/core/i_core_component.h"

namespace Core {

class Movement : public engine::Component, public ICoreComponent {
public:
    engine::Ref<engine::Rigidbody2D> _rb;
    bool _canMove = true;

    int FacingDirection() const { return _facingDirection; }
    engine::Vec2 CurrentVelocity() const { return _currentVelocity; }

    // Stops the body, whatever the move lock says.
    void SetVelocityZero();
    // Speed `velocity` along `direction`; a direction of length 1e-5 or less stops the body.
    void SetVelocity(float velocity, engine::Vec2 direction);
    void SetVelocityX(float velocity, int direction);
    void Flip();
    void CanMove(bool can) { _canMove = can; }

    void Awake() override;
    void Update() override;

private:
    int _facingDirection = 1;
    engine::Vec2 _currentVelocity{};
};

}  // namespace Core
