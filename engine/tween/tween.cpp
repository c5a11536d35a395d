/*
 * Steps tweens and sequences from the loop's tween phase. Creating one registers a shared core
 * with the runner, and the handle's setters change that same core, so options chained after
 * creation are in place before its first step. Update adds the frame time to each top-level core
 * and calls Goto, where Enter handles the target check, the delay and the start before a value is
 * applied. A sequence hands its own time down to its children, whose nested flag keeps the runner
 * from stepping them a second time. Finished cores are marked killed and dropped at the end of the
 * update.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/callback_scope.h"
#include "engine/core/log.h"
#include "engine/core/loop.h"
#include "engine/core/time.h"
#include "engine/tween/tween_core.h"

namespace engine::tween {
namespace {
// Slack in seconds for time comparisons, so that summed frame times landing a hair short of a
// boundary still count as reaching it.
constexpr float kEpsilon = 1e-5f;

// Cores registered while updating is set wait in added and join active once the pass is over, so a
// tween made by a callback gets its first step in the next update.
struct Runner {
    std::vector<std::shared_ptr<TweenCore>> active;
    std::vector<std::shared_ptr<TweenCore>> added;
    bool updating = false;
};
// A function-local static is built on first use, so the runner exists even if another file's
// static initialiser registers a tween.
Runner& R() {
    static Runner r;
    return r;
}

// The variable exists only so that its initialiser installs the hooks at program start.
[[maybe_unused]] const bool hooked = [] {
    Loop::AddHook(Phase::Tweens, [] { Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
    Loop::AddResetHook([] { Reset(); });
    return true;
}();

template <class T>
Tween MakeValue(std::function<T()> get, std::function<void(T)> set, T end, float duration, Object* target) {
    auto core = std::make_shared<ValueCore<T>>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->end = end;
    core->duration = std::max(0.0f, duration);
    // hasTarget is kept apart from the reference because an empty reference alone could mean
    // either that no target was given or that it has been destroyed. Only the second case ends the
    // tween.
    if (target) {
        core->target.reset(target);
        core->hasTarget = true;
    }
    Register(core);
    return Tween(core);
}

int KillWhere(const std::function<bool(TweenCore&)>& match, bool complete) {
    int n = 0;
    auto visit = [&](std::vector<std::shared_ptr<TweenCore>>& list) {
        // Walks by index and holds a copy of the pointer, because callbacks run by Kill may
        // register tweens and make this list reallocate.
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto core = list[i];
            // Children are left to their sequence, which matches through Involves and is killed
            // and counted as one.
            if (core->killed || core->nested || !match(*core)) continue;
            Tween(core).Kill(complete);
            ++n;
        }
    };
    visit(R().active);
    visit(R().added);
    return n;
}
}  // namespace

// Exceptions end here, so one failing callback does not stop the remaining tweens of the update.
void SafeCall(const std::function<void()>& f, const char* what) {
    if (!f) return;
    CallbackScope scope(nullptr, what);
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("Failure in a tween's ") + what + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Failure in a tween's ") + what);
    }
}

void Register(const std::shared_ptr<TweenCore>& core) {
    if (R().updating)
        R().added.push_back(core);
    else
        R().active.push_back(core);
}

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5. A negative loop
// count gives infinity.
float TweenCore::FullDuration() const {
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return delay + duration * static_cast<float>(std::max(1, loops));
}

// The reference must still resolve to o, so a core whose target is gone matches nothing.
bool TweenCore::Involves(const Object* o) const { return hasTarget && o && target.id() == o->instanceId() && target.get() == o; }

// The flag is set before the callback runs, so a Kill made from inside onKill returns at once and
// the callback fires only once.
void TweenCore::MarkKilled() {
    if (killed) return;
    killed = true;
    SafeCall(onKill, "kill callback");
}

bool TweenCore::Enter(float t) {
    if (killed || completed) return false;
    elapsed = t;
    // Checked before Capture, since the getter may reach into the target.
    if (TargetGone()) {
        MarkKilled();
        return false;
    }
    // elapsed has already been moved on, so the delay keeps counting down although nothing else
    // happens yet.
    if (t < delay) return false;
    if (!started) {
        started = true;
        // The start value is taken before onStart, so a change the callback makes to the property
        // does not alter where the tween begins.
        Capture();
        SafeCall(onStart, "start callback");
    }
    return true;
}

void TweenCore::Goto(float t) {
    if (!Enter(t)) return;
    float p = t - delay;
    const bool forever = loops < 0;
    const int count = std::max(1, loops);
    bool done = false;
    float frac = 1;
    // Avoids dividing by zero: a finite tween jumps to its end and completes, while an endless one
    // stays at full progress without completing.
    if (duration <= 0) {
        done = !forever;
    } else {
        // With duration 2 and p 2.5, one loop is done and frac is 0.25; under Yoyo the odd loop
        // runs backwards, giving 0.75.
        float loopsDone = std::floor((p + kEpsilon) / duration);
        if (!forever && loopsDone >= count) {
            done = true;
            // An even number of Yoyo loops finishes back at the start value: 2 loops end at 0, 3
            // loops at 1.
            frac = (loopType == LoopType::Yoyo && count % 2 == 0) ? 0.0f : 1.0f;
        } else {
            // The clamp matters because the slack can count a loop slightly early, leaving a tiny
            // negative remainder.
            frac = Clamp01((p - loopsDone * duration) / duration);
            if (loopType == LoopType::Yoyo && static_cast<int>(loopsDone) % 2 == 1) frac = 1 - frac;
        }
    }
    Apply(Evaluate(ease, frac));
    SafeCall(onUpdate, "update callback");
    // The update callback may have killed the tween, in which case it must not be reported as
    // complete.
    if (done && !killed) {
        completed = true;
        SafeCall(onComplete, "completion callback");
    }
}

void SequenceCore::Add(float at, std::shared_ptr<TweenCore> t) {
    if (t) {
        t->nested = true;
        // The child's length is read once, here, so its delay and loops must be set before it is
        // added. A child that loops for ever makes the sequence's duration infinite.
        duration = std::max(duration, at + t->FullDuration());
    } else {
        duration = std::max(duration, at);
    }
    Item item;
    item.at = at;
    item.tween = std::move(t);
    // Kept in time order; equal times keep the order they were added in.
    auto pos = std::upper_bound(items.begin(), items.end(), at, [](float v, const Item& i) { return v < i.at; });
    items.insert(pos, std::move(item));
}

bool SequenceCore::Involves(const Object* o) const {
    if (TweenCore::Involves(o)) return true;
    for (auto& i : items)
        if (i.tween && i.tween->Involves(o)) return true;
    return false;
}

void SequenceCore::Goto(float t) {
    if (!Enter(t)) return;
    float p = t - delay;
    for (std::size_t i = 0; i < items.size() && !killed; ++i) {
        Item& item = items[i];
        // Items are in time order, so the first one still ahead ends the pass.
        if (p + kEpsilon < item.at) break;
        if (!item.tween) {
            // Every step walks the items from the beginning, so the flag keeps a callback from
            // running again.
            if (!item.fired) {
                item.fired = true;
                SafeCall(item.callback, "sequence callback");
            }
            continue;
        }
        TweenCore& child = *item.tween;
        if (child.killed || child.completed) continue;
        // Child time counts from its own slot and is capped at its length: for a child of 0.5
        // placed at 1, p 1.2 gives 0.2 and p 3 gives 0.5.
        child.Goto(std::min(p - item.at, child.FullDuration()));
    }
    if (killed) return;
    SafeCall(onUpdate, "update callback");
    if (p + kEpsilon >= duration) {
        completed = true;
        SafeCall(onComplete, "completion callback");
    }
}

// --- handle ---

Tween& Tween::SetEase(Ease e) {
    if (core_) core_->ease = e;
    return *this;
}
Tween& Tween::SetDelay(float s) {
    if (core_) core_->delay = std::max(0.0f, s);
    return *this;
}
Tween& Tween::SetClock(Clock c) {
    if (core_) core_->clock = c;
    return *this;
}
Tween& Tween::SetTarget(Object* t) {
    if (core_) {
        core_->target.reset(t);
        core_->hasTarget = t != nullptr;
    }
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        // Zero loops is treated as one.
        core_->loops = loops == 0 ? 1 : loops;
        core_->loopType = type;
    }
    return *this;
}
Tween& Tween::OnStart(std::function<void()> f) {
    if (core_) core_->onStart = std::move(f);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> f) {
    if (core_) core_->onUpdate = std::move(f);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
    if (core_) core_->onComplete = std::move(f);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> f) {
    if (core_) core_->onKill = std::move(f);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!core_ || core_->killed) return;
    // The jump goes through Goto, so the update and completion callbacks run before the kill
    // callback. An endless tween has no end to jump to and is just killed.
    if (complete && !core_->completed && core_->loops >= 0) core_->Goto(core_->FullDuration());
    core_->MarkKilled();
}

void Tween::Pause() {
    if (core_) core_->paused = true;
}
void Tween::Play() {
    if (core_) core_->paused = false;
}

bool Tween::IsActive() const { return core_ && !core_->killed && !core_->completed; }
bool Tween::IsPlaying() const { return IsActive() && !core_->paused; }
bool Tween::IsComplete() const { return core_ && core_->completed; }
float Tween::Duration() const { return core_ ? core_->FullDuration() : 0; }
float Tween::Elapsed() const { return core_ ? core_->elapsed : 0; }

Sequence NewSequence() {
    auto core = std::make_shared<SequenceCore>();
    Register(core);
    return Sequence(core);
}

namespace {
// The cast is unchecked, so a Sequence handle must hold a SequenceCore, as NewSequence gives it.
SequenceCore* Seq(const std::shared_ptr<TweenCore>& c) { return static_cast<SequenceCore*>(c.get()); }
}  // namespace

Sequence& Sequence::Append(Tween t) {
    if (!core_ || !t.core()) return *this;
    // Noted before Add extends the duration, for Join to use. Appending 1 s and then 2 s leaves it
    // at 1, so joining 3 s runs from 1 to 4.
    Seq(core_)->lastAppendAt = core_->duration;
    Seq(core_)->Add(core_->duration, t.core());
    return *this;
}
Sequence& Sequence::Join(Tween t) {
    if (!core_ || !t.core()) return *this;
    Seq(core_)->Add(Seq(core_)->lastAppendAt, t.core());
    return *this;
}
Sequence& Sequence::Insert(float at, Tween t) {
    if (!core_ || !t.core()) return *this;
    Seq(core_)->Add(std::max(0.0f, at), t.core());
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    // No item is stored; the longer duration alone pushes the next Append back.
    if (core_) core_->duration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (!core_) return *this;
    float d = std::max(0.0f, seconds);
    // Shifting every item by the same amount keeps the list in time order.
    for (auto& i : Seq(core_)->items) i.at += d;
    Seq(core_)->lastAppendAt += d;
    core_->duration += d;
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> f) { return InsertCallback(core_ ? core_->duration : 0, std::move(f)); }
Sequence& Sequence::InsertCallback(float at, std::function<void()> f) {
    if (!core_) return *this;
    Seq(core_)->Add(std::max(0.0f, at), nullptr);
    // Add has just inserted an item with neither tween nor callback; it is found again by its time
    // and filled in.
    for (auto& i : Seq(core_)->items)
        if (!i.tween && !i.callback && i.at == std::max(0.0f, at)) {
            i.callback = std::move(f);
            break;
        }
    return *this;
}

Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration, Object* target) {
    return MakeValue<float>(std::move(get), std::move(set), end, duration, target);
}
Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration, Object* target) {
    return MakeValue<Vec2>(std::move(get), std::move(set), end, duration, target);
}
Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration, Object* target) {
    return MakeValue<Vec3>(std::move(get), std::move(set), end, duration, target);
}
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration, Object* target) {
    return MakeValue<Color>(std::move(get), std::move(set), end, duration, target);
}

// With zero duration the core completes on the first step that reaches the delay. f occupies the
// completion slot, so calling OnComplete on the handle replaces it.
Tween DelayedCall(float delay, std::function<void()> f, Clock clock) {
    auto core = std::make_shared<TweenCore>();
    core->delay = std::max(0.0f, delay);
    core->clock = clock;
    core->onComplete = std::move(f);
    Register(core);
    return Tween(core);
}

int Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return KillWhere([target](TweenCore& c) { return c.Involves(target); }, complete);
}

int KillAll(bool complete) {
    return KillWhere([](TweenCore&) { return true; }, complete);
}

bool IsTweening(const Object* target) {
    for (auto* list : {&R().active, &R().added})
        for (auto& c : *list)
            if (!c->killed && !c->completed && !c->nested && c->Involves(target)) return true;
    return false;
}

int ActiveCount() {
    int n = 0;
    for (auto* list : {&R().active, &R().added})
        for (auto& c : *list) n += !c->killed && !c->completed && !c->nested;
    return n;
}

void Update(float gameDelta, float realDelta) {
    Runner& r = R();
    r.updating = true;
    for (std::size_t i = 0; i < r.active.size(); ++i) {
        auto core = r.active[i];  // callbacks may kill or add tweens
        if (core->killed || core->completed || core->nested || core->paused) continue;
        float dt = core->clock == Clock::Real ? realDelta : gameDelta;
        core->Goto(core->elapsed + dt);
    }
    r.updating = false;
    // This is where a naturally finished tween gets its kill callback, after its completion
    // callback. Nested cores leave the runner here too, and their sequence keeps them alive.
    std::erase_if(r.active, [](const std::shared_ptr<TweenCore>& c) {
        if (c->completed && !c->killed) c->MarkKilled();
        return c->killed || c->nested;
    });
    for (auto& c : r.added) r.active.push_back(std::move(c));
    r.added.clear();
}

// Cores are dropped without MarkKilled, so no kill callbacks run.
void Reset() {
    R().active.clear();
    R().added.clear();
    R().updating = false;
}

}  // namespace engine::tween
