/*
 * Moves a playhead over a timeline and fires what each clip asks for as the playhead reaches,
 * enters or leaves it. Play builds clips_, one state per clip in the same order as built_->tracks,
 * and Update advances time_ and evaluates. built_ holds on to the timeline those states belong to,
 * even if `timeline` is replaced meanwhile. Callbacks may stop or restart the player, so run_
 * changes at each start and stop, and loops that call out compare it with their own copy and quit
 * when it differs.
 */
#include "engine/story/timeline_player.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/render/animator.h"
#include "engine/story/time_control.h"

namespace engine::story {

// A known owner keeps its place in the calling order and only its listener changes; a new one goes
// to the end.
void StoppedEvent::Add(Object* owner, Listener listener) {
    Ref<Object> key(owner);
    for (Entry& e : entries_)
        if (e.owner == key && e.ownerId == key.id()) {
            e.listener = std::move(listener);
            return;
        }
    entries_.push_back({key.id(), key, std::move(listener)});
}

void StoppedEvent::Remove(Object* owner) {
    Ref<Object> key(owner);
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == key; });
}

// Walks a copy, so listeners may add or remove entries while it runs. An owner removed by an
// earlier listener is not called, and one added now waits for the next stop.
void StoppedEvent::Invoke(TimelinePlayer* player) {
    std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
    auto snapshot = entries_;
    for (Entry& e : snapshot) {
        bool stillListening = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& now) { return now.owner == e.owner; });
        if (e.owner && stillListening && e.listener) e.listener(player);
    }
}

GameObject* TimelinePlayer::Binding(const std::string& name) const { return FindBinding(bindings, name); }

void TimelinePlayer::Start() {
    if (playOnAwake) Play();
}

// From a pause this resumes at the held time; only a stopped player is rebuilt and starts from 0.
void TimelinePlayer::Play() {
    if (state_ == PlayState::Playing) return;
    if (state_ == PlayState::Paused) {
        Resume();
        return;
    }
    ++run_;
    time_ = 0;
    state_ = PlayState::Playing;
    built_ = timeline;
    clips_.clear();
    if (!built_) return;  // stops at the next tick
    for (const TimelineTrack& track : built_->tracks) {
        std::vector<ClipState> states(track.clips.size());
        GameObject* bound = track.bind.empty() ? nullptr : Binding(track.bind);
        if (!track.bind.empty() && !bound)
            Log::Error(gameObject()->path() + ": " + built_->path + " binds '" + track.bind +
                       "', which the timeline player has no object for");
        if (track.kind == TrackKind::Custom)
            for (std::size_t i = 0; i < track.clips.size(); ++i)
                states[i].behaviour = track.clips[i].asset ? track.clips[i].asset->CreatePlayable(bound) : nullptr;
        clips_.push_back(std::move(states));
    }
    const int run = run_;
    EachBehaviour(run, [this](PlayableBehaviour& b) { b.OnGraphStart(*this); }, "OnGraphStart");
    // Evaluates at time 0 at once, so clips and calls at 0 fire inside Play and not at the next
    // Update. It is skipped when an OnGraphStart hook stopped the player.
    if (run == run_) Evaluate(Eval::Signals);
}

void TimelinePlayer::Pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void TimelinePlayer::Resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

// The state changes first, so a Stop from one of the hooks returns at once, and the new run_ ends
// any evaluation that led here. The order is fixed: open clips close, then OnGraphStop, then the
// listeners, who are told only if no hook began a new run. time_ stays where it was.
void TimelinePlayer::Stop() {
    if (state_ == PlayState::Stopped) return;
    state_ = PlayState::Stopped;
    const int run = ++run_;
    Evaluate(Eval::Closing);
    EachBehaviour(run, [this](PlayableBehaviour& b) { b.OnGraphStop(*this); }, "OnGraphStop");
    if (run == run_) stopped.Invoke(this);
}

// Bounds and run are tested at each step because a hook may restart the player and rebuild clips_.
template <class F> void TimelinePlayer::EachBehaviour(int run, F&& f, const char* hook) {
    for (std::size_t ti = 0; ti < clips_.size() && run == run_; ++ti)
        for (std::size_t i = 0; i < clips_[ti].size() && run == run_; ++i)
            if (PlayableBehaviour* b = clips_[ti][i].behaviour.get()) Lifecycle::Guard(this, hook, [&] { f(*b); });
}

// With a duration of 6, 9 becomes 6 and -1 becomes 0. While stopped the value is only stored, and
// Play sets it back to 0.
void TimelinePlayer::setTime(double t) {
    time_ = std::clamp(t, 0.0, std::max(0.0, duration()));
    if (state_ != PlayState::Stopped) Evaluate(Eval::Jump);
}

void TimelinePlayer::Update() {
    if (state_ != PlayState::Playing) return;
    if (!built_) {
        Log::Error(gameObject()->path() + ": the timeline player has no timeline; it stops");
        Stop();
        return;
    }
    // Capped so that the last evaluation falls exactly on the duration: with 6 seconds, a step
    // from 5.99 by 0.02 gives 6, where a call at 6 still fires and a clip [4, 6) closes.
    time_ = std::min(time_ + static_cast<double>(Time::deltaTime()), built_->duration);
    const int run = run_;
    Evaluate(Eval::Signals);
    if (run == run_ && state_ == PlayState::Playing && time_ >= built_->duration) Stop();
}

// Ends the run silently: no closing pass, no OnGraphStop and no listeners. The new run_ also ends
// an evaluation in progress.
void TimelinePlayer::OnDestroy() {
    state_ = PlayState::Stopped;
    ++run_;
}

namespace {
std::vector<ITimeControl*> TimeControls(GameObject* bound) {
    std::vector<ITimeControl*> out;
    if (!bound) return out;
    for (Component* c : bound->GetComponents<Component>())
        if (auto* t = dynamic_cast<ITimeControl*>(c)) out.push_back(t);
    return out;
}
}  // namespace

// Signals fires what the playhead meets, Jump fires nothing, and Closing only ends clips that are
// open. Show tracks follow the time in all three modes.
void TimelinePlayer::Evaluate(Eval mode) {
    if (!built_) return;
    const int run = run_;
    // A copy, so a callback that sets the time does not shift the rest of this pass.
    const double t = time_;
    // A callback may stop or restart the player; the evaluation ends there.
    auto live = [&] { return run == run_; };
    for (std::size_t ti = 0; ti < built_->tracks.size() && ti < clips_.size(); ++ti) {
        const TimelineTrack& track = built_->tracks[ti];
        std::vector<ClipState>& states = clips_[ti];
        GameObject* bound = track.bind.empty() ? nullptr : Binding(track.bind);
        switch (track.kind) {
            case TrackKind::Show: {
                if (!bound) break;
                // The end is exclusive, so with clips [0, 2) and [2, 4) the object stays active at
                // 2 without a gap.
                bool inside = std::any_of(track.clips.begin(), track.clips.end(),
                                          [t](const TimelineClip& c) { return c.start <= t && t < c.end; });
                if (bound->activeSelf() != inside) bound->SetActive(inside);
                break;
            }
            case TrackKind::Animation:
                for (std::size_t i = 0; i < track.clips.size(); ++i) {
                    const TimelineClip& c = track.clips[i];
                    bool inside = mode != Eval::Closing && c.start <= t && t < c.end;
                    bool entering = inside && !states[i].open;
                    // Recorded in a jump too, so landing inside a clip does not play its state at
                    // the next tick.
                    states[i].open = inside;
                    if (entering && mode == Eval::Signals && bound && !c.state.empty())
                        if (auto* animator = bound->GetComponent<Animator>()) animator->Play(c.state);
                }
                break;
            case TrackKind::Call:
                for (std::size_t i = 0; i < track.clips.size() && live(); ++i) {
                    const TimelineClip& c = track.clips[i];
                    bool reached = c.start <= t;
                    if (mode == Eval::Closing) continue;
                    // A jump marks passed calls as fired and re-arms later ones. With calls at 2
                    // and 5, a jump to 3 leaves only the second to fire, and a jump to 1 arms both
                    // again.
                    if (mode == Eval::Jump || !reached || states[i].open) {
                        states[i].open = reached;
                        continue;
                    }
                    // Marked before the call is made: a method that jumps back re-arms its own
                    // clip, and marking it afterwards would undo that.
                    states[i].open = true;
                    if (!bound) continue;
                    if (c.typeName.empty()) {
                        bound->SendMessage(c.method, c.arg);
                        continue;
                    }
                    if (Component* comp = FindComponentOfType(bound, c.typeName))
                        Lifecycle::Guard(comp, c.method.c_str(), [&] { CallMethodByName(comp, c.method, c.arg); });
                }
                break;
            case TrackKind::Control:
            case TrackKind::Custom:
                for (std::size_t i = 0; i < track.clips.size() && live(); ++i) {
                    const TimelineClip& c = track.clips[i];
                    ClipState& s = states[i];
                    bool inside = c.start <= t && t < c.end;
                    // `open` is left alone in a jump, so the next Signals pass sees the difference
                    // and fires the start or stop then. A clip that lies wholly between two ticks
                    // is never entered.
                    if (mode == Eval::Jump) continue;
                    bool entering = mode == Eval::Signals && inside && !s.open;
                    bool leaving = s.open && (mode == Eval::Closing || !inside);
                    // Updated before the hooks run: if OnBehaviourPlay calls Stop, the nested
                    // closing pass finds the clip open and pauses it.
                    if (leaving) s.open = false;
                    if (entering) s.open = true;
                    const double local = t - c.start;
                    if (track.kind == TrackKind::Custom) {
                        if (!s.behaviour) continue;
                        if (entering) Lifecycle::Guard(this, "OnBehaviourPlay", [&] { s.behaviour->OnBehaviourPlay(*this); });
                        if (live() && s.open) Lifecycle::Guard(this, "PrepareFrame", [&] { s.behaviour->PrepareFrame(*this, local); });
                        if (leaving && live()) Lifecycle::Guard(this, "OnBehaviourPause", [&] { s.behaviour->OnBehaviourPause(*this); });
                        continue;
                    }
                    for (ITimeControl* target : TimeControls(bound)) {
                        if (!live()) break;
                        auto* comp = dynamic_cast<Component*>(target);
                        // A hook may destroy its own component, so the reference is tested again
                        // before the next call on it.
                        Ref<Component> alive(comp);
                        if (entering) Lifecycle::Guard(comp, "OnControlTimeStart", [&] { target->OnControlTimeStart(); });
                        if (alive && live() && s.open) Lifecycle::Guard(comp, "SetTime", [&] { target->SetTime(local); });
                        if (leaving && alive) Lifecycle::Guard(comp, "OnControlTimeStop", [&] { target->OnControlTimeStop(); });
                    }
                }
                break;
        }
        if (!live()) return;
    }
}

MIMIC_REGISTER(TimelinePlayer) {
    type.field("timeline", &TimelinePlayer::timeline)
        .field("bindings", &TimelinePlayer::bindings)
        .field("playOnAwake", &TimelinePlayer::playOnAwake)
        .method("Play", &TimelinePlayer::Play)
        .method("Pause", &TimelinePlayer::Pause)
        .method("Resume", &TimelinePlayer::Resume)
        .method("Stop", &TimelinePlayer::Stop);
}

// An entry without members of its own; the timeline loader uses this type in its IsA check for
// custom tracks.
MIMIC_REGISTER(PlayableAsset) {}

}  // namespace engine::story

