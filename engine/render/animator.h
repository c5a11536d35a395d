#pragma once
// Plays the clips of an animator controller on the sprite renderer of its object (or, when the
// object has none, the first one below it). Animators advance in Phase::Animation, after the late
// hooks, on game time scaled by `speed` (or on the real clock with updateMode UnscaledTime).
// Clip events call the method named by the event on every component of the animator's object
// that has it, with the event's parameter of the method's kind (int, float, string, or none);
// an event fires once each time playback passes its time, so once per loop.
//   {"type": "Animator", "fields": {"runtimeAnimatorController": "animations/hero.json", "speed": 1}}
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/animation_clip.h"
#include "engine/reflect/json.h"

namespace engine {

class SpriteRenderer;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
    std::string name;
    int shortNameHash = 0;
    float normalizedTime = 0;  // loops counted in the whole part
    float length = 0;
    bool loop = false;
    bool IsName(const std::string& n) const { return n == name; }
};

class Animator : public Component {
public:
    // Play's normalized time when the caller gives none: a state already playing goes on.
    static constexpr float kKeepTime = -1;

    std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    Animator();
    ~Animator() override;

    static int StringToHash(const std::string& name) { return engine::StringToHash(name); }

    std::shared_ptr<RuntimeAnimatorController> GetController() const { return runtimeAnimatorController; }
    // Swaps the controller; its default clip starts from the beginning.
    void SetController(std::shared_ptr<RuntimeAnimatorController> controller);
    // The controller's clips (empty without one).
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const;

    // Plays the clip named `state` (layer is accepted for the game's calls; there is one layer).
    // A normalized time of 0 or more starts there (0: from the start, also for the state already
    // playing); kKeepTime leaves a state that is already playing alone.
    void Play(const std::string& state, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    void PlayState(const std::string& state) { Play(state); }
    // A trigger plays the clip it names in the controller (or the clip of its own name) at the
    // next advance; one that names no clip stays set.
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    bool IsTriggerSet(const std::string& trigger) const { return triggers_.count(trigger) > 0; }

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    std::shared_ptr<AnimationClip> currentClip() const { return clip_; }
    float stateTime() const { return time_; }  // seconds into the current loop of the clip

    // Moves playback on by `dt` seconds (before speed): events fire, the sprite follows.
    void Advance(float dt);
    // Every running animator, by its update mode's clock (the Animation phase calls this).
    static void UpdateAll();

    void Awake() override;

private:
    void Begin(const std::shared_ptr<AnimationClip>& clip, float normalizedTime);
    void ApplyTriggers();
    // Fires the events in (from, to], or [from, to] when `withFrom`; false once playback changed.
    bool FireEvents(const AnimationClip& clip, float from, float to, bool withFrom);
    void Dispatch(const AnimationEvent& e);
    void ShowFrame();

    std::shared_ptr<AnimationClip> clip_;
    std::shared_ptr<RuntimeAnimatorController> playing_;  // the controller clip_ came from
    float time_ = 0;
    int loops_ = 0;
    bool atCycleStart_ = false;  // events at the cycle's first instant have not fired yet
    bool ended_ = false;
    std::uint64_t playId_ = 0;
    std::set<std::string> triggers_;
    std::shared_ptr<Sprite> shown_;
};

void from_json(const Json& j, AnimatorUpdateMode& m);

}  // namespace engine
