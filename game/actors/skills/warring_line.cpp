/*
 * Shows thinning warning lines and times the shots that go with them. UseWarringLine works out a
 * direction, hands a line copy its ends and starts it, and can leave a routine waiting to send a
 * shot the same way. WarringLine then counts its own width down until it removes its object.
 * RotationBindDir keeps its projectile's speed at 0 while spinning, calls Warring on the same
 * object shortly before release, and gives the saved speed back in FixedUpdate.
 */
#include "game/actors/skills/warring_line.h"

#include <cmath>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "game/actors/skills/simple_movers.h"
#include "game/presentation/audio/audio_play.h"

namespace {

// Seconds. StopRotate takes it off the first wait and spends it in the second, so the two add up
// to `rotateSeconds`: 2 gives 1.5 and then 0.5.
constexpr float kAimLead = 0.5f;
// Thinner than this a line shows nothing at the game's pixel size; its textured copies would only
// multiply along it.
constexpr float kVisibleWidth = 0.02f;

void ShowWidth(engine::LineRenderer* line, float width) {
    if (!line) return;
    line->startWidth = line->endWidth = width;
    line->setEnabled(width >= kVisibleWidth);
}

engine::Vec2 Xy(engine::Vec3 v) { return {v.x, v.y}; }

// Gives (0, 0) for a vector too short to have a direction, so nothing is divided by a length near
// 0.
engine::Vec2 Unit(engine::Vec2 v) {
    const float length = v.length();
    return length <= 1e-5f ? engine::Vec2{0, 0} : v / length;
}

}  // namespace

// Line ---------------------------------------------------------------------------------------

void WarringLine::Awake() {
    _lineRenderer.reset(GetComponent<engine::LineRenderer>());
    // Only the drawing depends on the renderer; without one the line still counts down and
    // destroys its object.
    if (!_lineRenderer)
        engine::Log::Error("WarringLine on " + gameObject()->path() + " has no LineRenderer; nothing is drawn");
}

void WarringLine::Init(engine::Vec2 from, engine::Vec2 to, float width, float speed) {
    _from = from;
    _to = to;
    _width = width;
    _speed = speed;
}

void WarringLine::Run() {
    _running = true;
    // A line that would never thin out goes at once.
    _curWidth = _speed > 0 ? _width : 0;
    if (engine::LineRenderer* line = _lineRenderer.get()) {
        ShowWidth(line, _curWidth);
        line->setPositionCount(2);
        line->SetPosition(0, {_from.x, _from.y, 0});
        line->SetPosition(1, {_to.x, _to.y, 0});
    }
}

void WarringLine::FixedUpdate() {
    if (!_running) return;
    // Written as a negation so that a NaN width ends the line too. The object goes one step after
    // the width reaches 0 or less; a `_width` of 1 at `_speed` 2 lasts about half a second.
    if (!(_curWidth > 0)) {
        _running = false;
        engine::Destroy(gameObject());
        return;
    }
    _curWidth -= _speed * engine::Time::fixedDeltaTime();
    ShowWidth(_lineRenderer.get(), _curWidth);
}

// Warning ------------------------------------------------------------------------------------

void UseWarringLine::Warring() {
    if (fromSelf) fromPos = Xy(gameObject()->position());
    if (toPlayer) {
        engine::GameObject* hero = engine::GameObject::FindWithTag("Player");
        if (!hero) return;
        toPos = Xy(hero->position());
    }
    // The line has its own `length`, whatever the distance to the target: from (0, 0) to (3, 4)
    // `dir` is (0.6, 0.8), and a length of 10 ends it at (6, 8).
    dir = Unit(toPos - fromPos);
    if (linePrefab) {
        if (engine::GameObject* copy = engine::Instantiate(*linePrefab, engine::Vec3{0, 0, 0})) {
            if (auto* line = copy->GetComponent<WarringLine>()) {
                // Init must come first, since Run copies the width and the ends into the drawing.
                line->Init(fromPos, fromPos + dir * length, width, speed);
                line->Run();
            } else {
                engine::Log::Error("UseWarringLine on " + gameObject()->path() + ": its linePrefab " +
                                   linePrefab->path + " has no WarringLine; the line does nothing");
            }
        }
    }
    // The routine gets its own copy of `dir`, so another Warring during the wait does not turn
    // this shot.
    if (hasEndAction) StartRoutine(EndAction(dir));
}

engine::Routine UseWarringLine::EndAction(engine::Vec2 direction) {
    co_await engine::WaitForSeconds{delayAction};
    if (!skillPrefab) co_return;
    // Starts from where this object is after the delay, which need not be `fromPos`.
    engine::GameObject* copy = engine::Instantiate(*skillPrefab, gameObject()->position());
    if (!copy) co_return;
    if (auto* move = copy->GetComponent<Basic::Behavior::SingleMove>())
        move->SetDirection(direction);
    else
        engine::Log::Error("UseWarringLine on " + gameObject()->path() + ": its skillPrefab " + skillPrefab->path +
                           " has no SingleMove; the shot is not sent");
}

// Spinning projectile ------------------------------------------------------------------------

void RotationBindDir::Awake() {
    _directionMono.reset(GetComponent<Basic::Behavior::SingleMove>());
    _useWarringLine.reset(GetComponent<UseWarringLine>());
    Basic::Behavior::SingleMove* move = _directionMono.get();
    if (!move) {
        engine::Log::Error("RotationBindDir on " + gameObject()->path() + " has no SingleMove; it does nothing");
        return;
    }
    move->SetDirection(Xy(toPos - gameObject()->position()));
    // Taken before Start sets the speed to 0; FixedUpdate would otherwise restore a speed of 0 and
    // the projectile would not leave.
    saveSpeed = move->speed;
}

void RotationBindDir::Start() {
    Basic::Behavior::SingleMove* move = _directionMono.get();
    if (!move || !startRotate) return;
    isRotate = true;
    move->speed = 0;
    StartRoutine(StopRotate());
}

engine::Routine RotationBindDir::StopRotate() {
    co_await engine::WaitForSeconds{rotateSeconds - kAimLead};
    // Looked up again after the wait, as the component may be gone by then. Without a hero the
    // earlier direction stays.
    if (Basic::Behavior::SingleMove* move = _directionMono.get(); move && toPlayer)
        if (engine::GameObject* hero = engine::GameObject::FindWithTag("Player"))
            move->SetDirection(Xy(hero->position() - gameObject()->position()));
    // The warning aims by its own fields; nothing is handed over from here.
    if (UseWarringLine* warning = _useWarringLine.get()) warning->Warring();
    co_await engine::WaitForSeconds{kAimLead};
    isRotate = false;
    if (auto* audio = GetComponent<AudioPlay>()) audio->playAudio();
}

void RotationBindDir::FixedUpdate() {
    Basic::Behavior::SingleMove* move = _directionMono.get();
    if (!move) return;
    if (isRotate) {
        gameObject()->setRotation(gameObject()->rotation() + rotateSpeed * engine::Time::fixedDeltaTime());
        return;
    }
    // Set on each step outside the spin, so this is what releases the projectile, and a speed
    // changed elsewhere lasts only until the next step.
    move->speed = saveSpeed;
    gameObject()->setRotation(RotateToMoveDir::AngleFromUp(move->Direction()));
}

// Registration -------------------------------------------------------------------------------

MIMIC_REGISTER(WarringLine) {
    type.field("_width", &WarringLine::_width)
        .field("_speed", &WarringLine::_speed)
        .field("_from", &WarringLine::_from)
        .field("_to", &WarringLine::_to)
        .method("Run", &WarringLine::Run);
}
MIMIC_REGISTER(UseWarringLine) {
    type.field("linePrefab", &UseWarringLine::linePrefab)
        .field("fromSelf", &UseWarringLine::fromSelf)
        .field("toPlayer", &UseWarringLine::toPlayer)
        .field("length", &UseWarringLine::length)
        .field("fromPos", &UseWarringLine::fromPos)
        .field("dir", &UseWarringLine::dir)
        .field("toPos", &UseWarringLine::toPos)
        .field("width", &UseWarringLine::width)
        .field("speed", &UseWarringLine::speed)
        .field("hasEndAction", &UseWarringLine::hasEndAction)
        .field("delayAction", &UseWarringLine::delayAction)
        .field("skillPrefab", &UseWarringLine::skillPrefab)
        .method("Warring", &UseWarringLine::Warring);
}
MIMIC_REGISTER(RotationBindDir) {
    type.field("startRotate", &RotationBindDir::startRotate)
        .field("toPlayer", &RotationBindDir::toPlayer)
        .field("toPos", &RotationBindDir::toPos)
        .field("rotateSpeed", &RotationBindDir::rotateSpeed)
        .field("rotateSeconds", &RotationBindDir::rotateSeconds)
        .field("isRotate", &RotationBindDir::isRotate)
        .field("saveSpeed", &RotationBindDir::saveSpeed);
}
