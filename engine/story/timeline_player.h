#pragma once
// Plays a timeline on the game clock, in Update. Stopped at first; Play starts from 0, Pause holds
// the playhead, Resume goes on, and reaching `duration` stops the player. A stop (reached or asked
// for) evaluates the timeline once more without firing anything, closes the clips still open, and
// then tells every `stopped` listener once. While stopped, Pause, Resume and Stop do nothing.
// Setting `time` jumps there without firing call, animation or control signals.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/field_io.h"
#include "engine/story/binding.h"
#include "engine/story/timeline.h"

namespace engine::story {

class TimelinePlayer;

// The stopped notification: one listener per owner; adding again for an owner replaces its
// listener. Listeners of destroyed owners are skipped and forgotten.
class StoppedEvent {
public:
    using Listener = std::function<void(TimelinePlayer*)>;
    void Add(Object* owner, Listener listener);
    void Remove(Object* owner);
    int count() const { return static_cast<int>(entries_.size()); }
    void Invoke(TimelinePlayer* player);

private:
    struct Entry {
        std::uint32_t ownerId = 0;
        Ref<Object> owner;
        Listener listener;
    };
    std::vector<Entry> entries_;
};

enum class PlayState { Stopped, Playing, Paused };

class TimelinePlayer : public Component {
public:
    std::shared_ptr<Timeline> timeline;
    std::vector<ObjectBinding> bindings;
    bool playOnAwake = false;
    StoppedEvent stopped;

    void Play();
    void Pause();
    void Resume();
    void Stop();
    PlayState state() const { return state_; }
    bool isPlaying() const { return state_ == PlayState::Playing; }

    double time() const { return time_; }
    void setTime(double t);
    double duration() const { return timeline ? timeline->duration : 0; }

    GameObject* Binding(const std::string& name) const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct ClipState {
        bool open = false;  // the playhead is inside (calls: fired)
        std::unique_ptr<PlayableBehaviour> behaviour;
    };
    enum class Eval { Signals, Jump, Closing };
    void Evaluate(Eval mode);
    template <class F> void EachBehaviour(int run, F&& f, const char* hook);
    std::vector<std::vector<ClipState>> clips_;
    std::shared_ptr<Timeline> built_;
    PlayState state_ = PlayState::Stopped;
    double time_ = 0;
    int run_ = 0;  // changes at every start and stop
};

}  // namespace engine::story

