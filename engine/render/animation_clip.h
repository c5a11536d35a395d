#pragma once
// Sprite animation data: clips of sprite frames with events, grouped in an animator controller.
//   animations/<actor>.json:
//   {"clips": [{"name": "Idle", "sheet": "hero", "frames": ["hero_idle_0", "hero_idle_1"], "fps": 6,
//               "loop": true, "next": "",
//               "events": [{"time": 0.2, "function": "AttackHit", "intParameter": 0,
//                           "floatParameter": 0, "stringParameter": ""}]}],
//    "defaultClip": "Idle", "triggers": {"Play": "Open"}}
// A clip lasts frames / fps seconds. A clip that does not loop holds its last frame, then plays
// `next` when one is named. "defaultClip" (else the first clip) plays when the controller is set;
// "triggers" names the clip a trigger plays (a trigger with the name of a clip plays that clip).
// Controllers loaded from files are shared, so events added to a clip at run time reach every
// animator that uses the same controller.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

struct AnimationEvent {
    float time = 0;  // seconds from the clip's start
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

class AnimationClip {
public:
    std::string name;
    std::vector<std::shared_ptr<Sprite>> frames;
    float frameRate = 12;
    bool loop = true;
    std::string next;  // played when a clip that does not loop ends; empty: hold the last frame

    float length() const { return frames.empty() || frameRate <= 0 ? 0 : frames.size() / frameRate; }
    // Events in time order (events at one time keep the order they were added in).
    const std::vector<AnimationEvent>& events() const { return events_; }
    void AddEvent(const AnimationEvent& e);
    void SetEvents(std::vector<AnimationEvent> events);
    // The frame shown `time` seconds into the clip (wrapped for a loop, held at the end otherwise).
    std::shared_ptr<Sprite> SpriteAt(float time) const;

private:
    std::vector<AnimationEvent> events_;
};

class RuntimeAnimatorController {
public:
    std::string name;
    std::vector<std::shared_ptr<AnimationClip>> animationClips;
    std::string defaultClip;
    std::map<std::string, std::string> triggers;  // trigger name -> clip name

    std::shared_ptr<AnimationClip> FindClip(const std::string& clipName) const;
    std::shared_ptr<AnimationClip> FindClipByHash(int hash) const;
    std::shared_ptr<AnimationClip> DefaultClip() const;

    // Reads "animations/<name>.json"; throws naming the file and clip when it is broken.
    static std::shared_ptr<RuntimeAnimatorController> Load(const std::string& path);
};
using AnimatorController = RuntimeAnimatorController;

// The hash by which states are played (stable across runs: FNV-1a of the name).
int StringToHash(const std::string& name);

}  // namespace engine
