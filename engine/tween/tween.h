#pragma once
// Tweens: a value changed over a duration along an easing curve, on the game clock (scaled time,
// stands still at time scale 0) or the real clock; and sequences that place tweens, intervals and
// callbacks on one timeline. A tween starts at its first update after its delay, taking the
// value it finds then as its start. A tween whose target object is destroyed is dropped.
//
//   tween::ScaleTo(go, {1, 1, 1}, 0.3f).SetEase(tween::Ease::OutBack).SetClock(tween::Clock::Real)
//       .OnComplete([] { ... });
//   auto s = tween::NewSequence();
//   s.Append(tween::ScaleXTo(go, 1, 0.15f)).Insert(0.015f, tween::ScaleYTo(go, 0.2f, 0.015f));
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine::tween {

enum class Clock { Game, Real };
enum class LoopType { Restart, Yoyo };

class TweenCore;

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease e);
    Tween& SetDelay(float seconds);
    Tween& SetClock(Clock c);
    // True: the real clock (runs while game time is stopped).
    Tween& SetUpdate(bool realClock) { return SetClock(realClock ? Clock::Real : Clock::Game); }
    Tween& SetTarget(Object* target);
    // -1 repeats for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnStart(std::function<void()> f);
    Tween& OnUpdate(std::function<void()> f);
    Tween& OnComplete(std::function<void()> f);
    Tween& OnKill(std::function<void()> f);

    // Stops it; with complete, first jumps to the end (callbacks included).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Duration() const;  // delay and loops included
    float Elapsed() const;
    const std::shared_ptr<TweenCore>& core() const { return core_; }

protected:
    std::shared_ptr<TweenCore> core_;
};

class Sequence : public Tween {
public:
    using Tween::Tween;
    // At the current end of the sequence.
    Sequence& Append(Tween t);
    // At the start of the last appended one.
    Sequence& Join(Tween t);
    // At a time from the start.
    Sequence& Insert(float at, Tween t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> f);
    Sequence& InsertCallback(float at, std::function<void()> f);
};

Sequence NewSequence();

// Generic value tweens through a getter and a setter; a target (when given) ties the tween's life
// to that object and lets Kill(target) find it.
Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration, Object* target = nullptr);
Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration, Object* target = nullptr);
Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration, Object* target = nullptr);
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration, Object* target = nullptr);
// A callback after a delay (a tween with nothing to change).
Tween DelayedCall(float delay, std::function<void()> f, Clock clock = Clock::Game);

// Kills every tween of a target (sequences that hold one included); returns how many.
int Kill(const Object* target, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object* target);
int ActiveCount();

// Loop side.
void Update(float gameDelta, float realDelta);
void Reset();

}  // namespace engine::tween
