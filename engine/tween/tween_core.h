#pragma once
// The internals behind Tween handles: one core per tween or sequence.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace engine::tween {

class TweenCore {
public:
    virtual ~TweenCore() = default;

    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    Clock clock = Clock::Game;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ref<Object> target;
    bool hasTarget = false;
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    float elapsed = 0;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool paused = false;
    bool nested = false;  // driven by a sequence

    float FullDuration() const;
    bool TargetGone() const { return hasTarget && !target.get(); }
    virtual bool Involves(const Object* o) const;
    // Moves to a time from the tween's own start (its delay included).
    virtual void Goto(float t);
    void MarkKilled();

protected:
    virtual void Capture() {}
    // Moves the clock to t and starts the tween once its delay has passed; false while there is
    // nothing more to do (killed, done, its target gone, or still in its delay).
    bool Enter(float t);
    virtual void Apply(float eased) { (void)eased; }
};

class SequenceCore : public TweenCore {
public:
    struct Item {
        float at = 0;
        std::shared_ptr<TweenCore> tween;  // none: a callback
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Item> items;
    float lastAppendAt = 0;

    SequenceCore() { ease = Ease::Linear; }
    void Add(float at, std::shared_ptr<TweenCore> t);
    bool Involves(const Object* o) const override;
    void Goto(float t) override;
};

template <class T> class ValueCore : public TweenCore {
public:
    std::function<T()> get;
    std::function<void(T)> set;
    T start{}, end{};

protected:
    void Capture() override { start = get(); }
    void Apply(float e) override { set(LerpValue(start, end, e)); }

private:
    static float LerpValue(float a, float b, float t) { return a + (b - a) * t; }
    static Vec2 LerpValue(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static Vec3 LerpValue(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Color LerpValue(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// Registers a new core with the runner (it runs from the next tween update).
void Register(const std::shared_ptr<TweenCore>& core);
// Runs a callback of a tween, catching and logging a failure.
void SafeCall(const std::function<void()>& f, const char* what);

}  // namespace engine::tween
