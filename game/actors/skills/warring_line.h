#pragma once
// Warnings before a shot. UseWarringLine draws a line of `length` from a start point toward the
// hero (a copy of `linePrefab` with a WarringLine), and may send `skillPrefab` (a SingleMove)
// along it after `delayAction`. WarringLine thins out by `_speed` per second and destroys its
// object at width 0. RotationBindDir holds a projectile still and spinning for `rotateSeconds`,
// re-aims it at the hero and draws its warning line half a second before the end, then lets it
// fly pointing where it goes.
#include <memory>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/render/line_renderer.h"
#include "engine/routine/routine.h"

namespace Basic::Behavior {
class SingleMove;
}

class WarringLine : public engine::Component {
public:
    float _width = 1;
    float _speed = 1;
    engine::Vec2 _from{0, 0};
    engine::Vec2 _to{0, 0};
    engine::Ref<engine::LineRenderer> _lineRenderer;
    bool _running = false;

    void Init(engine::Vec2 from, engine::Vec2 to, float width, float speed);
    // Draws the line; a `_speed` of 0 or less ends it at the next physics step.
    void Run();
    float CurrentWidth() const { return _curWidth; }

    void Awake() override;
    void FixedUpdate() override;

private:
    float _curWidth = 0;
};

class UseWarringLine : public engine::Component {
public:
    std::shared_ptr<engine::Template> linePrefab;
    bool fromSelf = true;
    bool toPlayer = true;
    float length = 1;
    engine::Vec2 fromPos{0, 0};
    engine::Vec2 dir{0, 0};
    engine::Vec2 toPos{0, 0};
    float width = 1;
    float speed = 1;
    bool hasEndAction = false;
    float delayAction = 1;
    std::shared_ptr<engine::Template> skillPrefab;

    // With `toPlayer` and no hero it draws and sends nothing. A line copy without a WarringLine,
    // or a shot without a SingleMove, is an error line and that copy is left as it is.
    void Warring();

private:
    engine::Routine EndAction(engine::Vec2 direction);
};

class RotationBindDir : public engine::Component {
public:
    bool startRotate = false;
    bool toPlayer = true;
    engine::Vec3 toPos{0, 0, 0};
    float rotateSpeed = 1;
    float rotateSeconds = 1;
    engine::Ref<Basic::Behavior::SingleMove> _directionMono;
    bool isRotate = false;
    float saveSpeed = 0;
    engine::Ref<UseWarringLine> _useWarringLine;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Routine StopRotate();
};
