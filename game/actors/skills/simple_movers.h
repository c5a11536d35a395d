#pragma once
// Simple movers: along a stored direction, for a fixed time, toward the hero, toward a sensed
// target or glued to the hero; and a scatter that throws a random burst of objects. Velocity movers
// need a rigid body on their object; the others set the position directly.
#include <memory>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/routine/routine.h"

namespace Basic {

// Carries a 2D direction: always a unit vector or zero.
class DirectionMono : public engine::Component {
public:
    engine::Vec2 _direction{0, 0};

    engine::Vec2 Direction() const { return _direction; }
    // Normalises; a vector no longer than 1e-5 is stored as zero.
    void SetDirection(engine::Vec2 direction);
};

}  // namespace Basic

namespace Basic::Behavior {

class SingleMove : public DirectionMono {
public:
    engine::Ref<DirectionMono> copyDir;
    bool copyX = false;
    bool copyY = false;
    float speed = 0;
    engine::Ref<engine::Rigidbody2D> _rb;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
};

class SingleMoveToPlayer : public SingleMove {
protected:
    void Start() override;
};

class SingleMoveSeconds : public DirectionMono {
public:
    float speed = 0;
    float duration = 0;
    engine::Ref<engine::Rigidbody2D> _rb;

    void Move();

protected:
    void Awake() override;

private:
    engine::Routine TimedMove();
};

class SingleFace : public DirectionMono {
public:
    bool faceX = true;
    bool faceY = false;
    float delay = 0;

    void Face();

protected:
    void Start() override;
};

class MoveToTarget : public engine::Component {
public:
    engine::LayerMask targetLayer;
    float checkRadius = 0;
    float speed = 0;
    bool alwaysMove = false;
    engine::Ref<engine::Collider2D> _target;

protected:
    void FixedUpdate() override;
};

class FollowPlayer : public engine::Component {
public:
    bool includeZ = false;
    bool isFollow = true;
    engine::Ref<engine::GameObject> _playerTrans;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Search();
};

}  // namespace Basic::Behavior

class RotateToMoveDir : public engine::Component {
public:
    engine::Ref<Basic::Behavior::SingleMove> _singleMove;
    // Signed degrees from up (0, 1) to the direction; 0 when either has no length.
    static float AngleFromUp(engine::Vec2 direction);

protected:
    void Awake() override;
    void Start() override;
};

namespace Basic {

class RandomGenerator : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Template>> objs;
    int minCount = 0;
    int maxCount = 0;
    float initSpeed = 0;
    float moveDuration = 0;
    int minAngle = -360;
    int maxAngle = 360;

    void Generator();
};

}  // namespace Basic
