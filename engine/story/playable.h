#pragma once
// Clip types that game code adds to the timeline: a track whose "type" names a registered
// PlayableAsset type holds clips of that asset; each clip's asset makes the behaviour the player
// drives while the timeline plays.
#include <memory>

#include "engine/assets/data_asset.h"

namespace engine {
class GameObject;
}

namespace engine::story {

class TimelinePlayer;

// The live side of one clip. Every callback does nothing unless a clip type says otherwise.
class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;
    // The player started and stopped playing the whole timeline.
    virtual void OnGraphStart(TimelinePlayer&) {}
    virtual void OnGraphStop(TimelinePlayer&) {}
    // The playhead entered and left the clip.
    virtual void OnBehaviourPlay(TimelinePlayer&) {}
    virtual void OnBehaviourPause(TimelinePlayer&) {}
    // Before each evaluation while the playhead is inside the clip; localTime from the clip's start.
    virtual void PrepareFrame(TimelinePlayer&, double /*localTime*/) {}
};

// The designers' side of one clip: its fields are read from the clip's "fields" object.
class PlayableAsset : public DataAsset {
public:
    // Called when the player starts; `bound` is the track's bound object (may be null).
    virtual std::unique_ptr<PlayableBehaviour> CreatePlayable(GameObject* bound) = 0;
};

}  // namespace engine::story
