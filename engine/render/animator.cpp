/*
 * Drives clip playback: UpdateAll collects the running animators and calls Advance on them, which
 * picks up a changed controller, applies triggers, fires the events that were passed and shows the
 * resulting frame. Clips start through Begin, which raises playId_. Event handlers can start
 * another clip or destroy the animator in the middle of an advance, so FireEvents compares that
 * number after each dispatch and tells Advance to stop. Constructor and destructor keep the shared
 * list of live animators that UpdateAll walks.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/loop.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/render/enum_names.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {
std::vector<Animator*>& List() {
    static std::vector<Animator*> list;
    return list;
}

// Loops one advance may run through (a tiny clip and a long stall would spin otherwise).
constexpr int kMaxLoopsPerAdvance = 1000;

// Bool has no event field of its own: it is true when the int parameter is nonzero. Kinds without
// a case get an empty Arg.
Arg EventArg(const AnimationEvent& e, ArgKind kind) {
    switch (kind) {
        case ArgKind::Int: return Arg::Int(e.intParameter);
        case ArgKind::Bool: return Arg::Bool(e.intParameter != 0);
        case ArgKind::Float: return Arg::Float(e.floatParameter);
        case ArgKind::String: return Arg::String(e.stringParameter);
        default: return Arg{};
    }
}

SpriteRenderer* TargetRenderer(GameObject* o) {
    if (auto* sr = o->GetComponent<SpriteRenderer>()) return sr;
    return o->GetComponentInChildren<SpriteRenderer>();
}
}  // namespace

Animator::Animator() { List().push_back(this); }
Animator::~Animator() { std::erase(List(), this); }

void Animator::Awake() {
    // A clip that was started before Awake is kept rather than replaced by the default.
    if (!clip_ && runtimeAnimatorController) SetController(runtimeAnimatorController);
}

void Animator::SetController(std::shared_ptr<RuntimeAnimatorController> controller) {
    runtimeAnimatorController = std::move(controller);
    // The controller field is public and can be assigned directly. Play and Advance compare it
    // with playing_ and call SetController when they differ, so a clip of the old controller does
    // not run on.
    playing_ = runtimeAnimatorController;
    clip_ = nullptr;
    triggers_.clear();
    if (playing_)
        if (auto def = playing_->DefaultClip()) Begin(def, 0);
}

std::vector<std::shared_ptr<AnimationClip>> Animator::animationClips() const {
    return runtimeAnimatorController ? runtimeAnimatorController->animationClips
                                     : std::vector<std::shared_ptr<AnimationClip>>{};
}

void Animator::Begin(const std::shared_ptr<AnimationClip>& clip, float normalizedTime) {
    clip_ = clip;
    float len = clip->length();
    float t = std::max(0.0f, normalizedTime) * len;
    loops_ = 0;
    // Starting a 2-second loop at normalized time 2.25 gives t = 4.5, hence 2 loops and 0.5
    // seconds. Without a loop, t is capped at the clip's end.
    if (clip->loop && len > 0 && t >= len) {
        loops_ = static_cast<int>(t / len);
        t = std::fmod(t, len);
    }
    time_ = clip->loop ? t : std::min(t, len);
    // Only a start at exactly 0 lets events at time 0 fire; a start further in skips events at or
    // before that point.
    atCycleStart_ = time_ == 0;
    ended_ = false;
    // Raised even when the same clip restarts, which comparing clip_ alone would not reveal.
    ++playId_;
    ShowFrame();
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    (void)layer;
    if (runtimeAnimatorController != playing_) SetController(runtimeAnimatorController);
    auto clip = runtimeAnimatorController ? runtimeAnimatorController->FindClip(state) : nullptr;
    if (!clip) {
        Log::Warning("Animator on " + gameObject()->path() + " has no state '" + state + "'");
        return;
    }
    // Any negative time counts as "keep going", not just kKeepTime. For a different clip, Begin
    // raises the negative value to 0.
    if (normalizedTime < 0 && clip == clip_) return;
    Begin(clip, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    (void)layer;
    if (runtimeAnimatorController != playing_) SetController(runtimeAnimatorController);
    auto clip = runtimeAnimatorController ? runtimeAnimatorController->FindClipByHash(stateHash) : nullptr;
    if (!clip) {
        Log::Warning("Animator on " + gameObject()->path() + " has no state with hash " + std::to_string(stateHash));
        return;
    }
    if (normalizedTime < 0 && clip == clip_) return;
    Begin(clip, normalizedTime);
}

void Animator::SetTrigger(const std::string& trigger) { triggers_.insert(trigger); }
void Animator::ResetTrigger(const std::string& trigger) { triggers_.erase(trigger); }

void Animator::ApplyTriggers() {
    if (triggers_.empty() || !runtimeAnimatorController) return;
    // The set iterates in name order, so when several triggers name clips, all of those are
    // consumed and the last one's clip plays.
    for (auto it = triggers_.begin(); it != triggers_.end();) {
        auto named = runtimeAnimatorController->triggers.find(*it);
        std::string clipName = named != runtimeAnimatorController->triggers.end() ? named->second : *it;
        if (auto clip = runtimeAnimatorController->FindClip(clipName)) {
            it = triggers_.erase(it);
            Begin(clip, 0);
        } else {
            ++it;
        }
    }
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    (void)layer;
    AnimatorStateInfo info;
    if (!clip_) return info;
    info.name = clip_->name;
    info.shortNameHash = StringToHash(clip_->name);
    info.length = clip_->length();
    info.loop = clip_->loop;
    // Two finished loops plus 0.5 seconds of a 2-second clip give 2.25. A clip without length
    // reports 1, as if finished.
    info.normalizedTime = info.length > 0 ? loops_ + time_ / info.length : 1;
    return info;
}

void Animator::Dispatch(const AnimationEvent& e) {
    // Handlers may add or destroy components, so the loop walks a list of Refs taken beforehand; a
    // component added by a handler does not get this event.
    std::vector<Ref<Component>> targets;
    for (auto& c : gameObject()->components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || c->isDestroying()) continue;
        const TypeInfo* info = TypeOf(c);
        const MethodInfo* m = info ? info->FindMethod(e.functionName) : nullptr;
        if (!m) continue;
        Lifecycle::Guard(c, e.functionName.c_str(), [&] { m->invoke(c, EventArg(e, m->param)); });
    }
}

bool Animator::FireEvents(const AnimationClip& clip, float from, float to, bool withFrom) {
    const std::uint64_t play = playId_;
    Ref<Animator> self(this);
    // Copied: a handler may add events to this very clip.
    std::vector<AnimationEvent> events = clip.events();
    for (const AnimationEvent& e : events) {
        bool inside = (withFrom ? e.time >= from : e.time > from) && e.time <= to;
        if (!inside) continue;
        Dispatch(e);
        // self must be tested first: playId_ is a member and may not be read once a handler has
        // destroyed the animator.
        if (!self || playId_ != play) return false;
    }
    return true;
}

void Animator::Advance(float dt) {
    if (runtimeAnimatorController != playing_) SetController(runtimeAnimatorController);
    ApplyTriggers();
    // This local pointer keeps the clip alive while FireEvents holds a reference to it, even if a
    // handler swaps the controller.
    std::shared_ptr<AnimationClip> clip = clip_;
    if (!clip) return;
    float len = clip->length();
    // A negative speed gives a step of 0, so playback stands still instead of running backwards.
    float step = std::max(0.0f, dt * speed);
    if (len <= 0) {
        ShowFrame();
        return;
    }
    Ref<Animator> self(this);
    const std::uint64_t play = playId_;
    float from = time_, to = time_ + step;
    // With no step, a clip that has just begun still goes on, so its events at time 0 fire even at
    // speed 0.
    if (step <= 0 && !atCycleStart_) {
        ShowFrame();
        return;
    }
    // Each pass covers the rest of one cycle. In a 1-second loop at 0.75 with a step of 0.5, the
    // first pass fires (0.75, 1], then `to` drops to 0.25 and the second fires [0, 0.25].
    for (int guard = 0; guard < kMaxLoopsPerAdvance; ++guard) {
        bool withFrom = atCycleStart_;
        // Cleared before any handler runs, because a handler that starts a clip sets the flag anew
        // through Begin; clearing it afterwards would lose that clip's events at time 0.
        atCycleStart_ = false;
        if (!FireEvents(*clip, from, std::min(to, len), withFrom)) return;
        if (!clip->loop || to < len) break;
        to -= len;
        from = 0;
        ++loops_;
        atCycleStart_ = true;
        if (to <= 0) {
            // Exactly at the start of the next loop: its first events fire now.
            if (!FireEvents(*clip, 0, 0, true)) return;
            // Without this the next advance would fire the events at time 0 a second time.
            atCycleStart_ = false;
            break;
        }
    }
    if (!self || playId_ != play) return;
    time_ = clip->loop ? std::min(to, len) : std::min(to, len);
    ShowFrame();
    // ended_ limits the lookup of `next` to one try per play; later advances just hold the last
    // frame. Time left over past the end is not carried into the next clip, which begins at 0.
    if (!clip->loop && to >= len && !ended_) {
        ended_ = true;
        if (!clip->next.empty() && runtimeAnimatorController)
            if (auto next = runtimeAnimatorController->FindClip(clip->next)) Begin(next, 0);
    }
}

void Animator::ShowFrame() {
    if (!clip_ || !gameObject()) return;
    auto sprite = clip_->SpriteAt(time_);
    // The renderer is written only when the frame changes, so a sprite set on it by other code
    // stays until then. shown_ is updated only once a renderer was found, so a missing one is
    // looked for again on the next call.
    if (!sprite || sprite == shown_) return;
    if (SpriteRenderer* sr = TargetRenderer(gameObject())) {
        sr->sprite = sprite;
        shown_ = sprite;
    }
}

void Animator::UpdateAll() {
    // Handlers can create or destroy animators and so change List() during the loop. Iterating
    // over a copy avoids that; new animators wait for the next call, and the checks are repeated
    // below because an earlier handler may have disabled or destroyed a later entry.
    std::vector<Ref<Animator>> running;
    for (Animator* a : List())
        if (a->hasAwoken() && !a->isDestroying() && a->isActiveAndEnabled()) running.emplace_back(a);
    for (auto& ref : running) {
        Animator* a = ref.get();
        if (!a || a->isDestroying() || !a->isActiveAndEnabled()) continue;
        float dt = a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        Lifecycle::Guard(a, "Animator", [&] { a->Advance(dt); });
    }
}

namespace {
constexpr std::array<std::string_view, 2> kModeNames = {"Normal", "UnscaledTime"};
[[maybe_unused]] const bool hooked = [] {
    Loop::AddHook(Phase::Animation, [] { Animator::UpdateAll(); }, 0);
    return true;
}();
}  // namespace

void from_json(const Json& j, AnimatorUpdateMode& m) { ReadEnum(j, m, kModeNames, "animator update mode"); }

// Play is overloaded and takes defaulted arguments, which a member pointer does not carry, so the
// one-argument PlayState is registered under its name.
MIMIC_REGISTER(Animator) {
    type.field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
        .field("speed", &Animator::speed)
        .field("updateMode", &Animator::updateMode)
        .property("runtimeAnimatorController", &Animator::GetController, &Animator::SetController)
        .method("Play", &Animator::PlayState)
        .method("SetTrigger", &Animator::SetTrigger)
        .method("ResetTrigger", &Animator::ResetTrigger);
}

}  // namespace engine
