/*
 * Drives a TimelinePlayer frame by frame through small JSON timelines and checks what show, call,
 * control, animation and custom clips do at their edges. The fixture writes a timeline, binds its
 * names to objects and counts stop notifications, while ClipProbe and CountingBehaviour count the
 * calls that clips make. Frames advances the world at 60 frames a second, so 18 frames move the
 * playhead by 0.3 s. Playing across a clip's start fires it; setTime moves the playhead without
 * firing what it jumps over. Counters are cleared before Play wherever a player, probe or global
 * is used again.
 */
#include <gtest/gtest.h>

#include "engine/core/lifecycle.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "engine/story/playable.h"
#include "engine/story/time_control.h"
#include "engine/story/timeline_player.h"
#include "support/world_fixture.h"

using namespace engine;
using namespace engine::story;

namespace {

// Hears a control clip and counts calls; can pause or stop the director when the clip stops.
class ClipProbe : public Component, public ITimeControl {
public:
    // hits grows through Hit, which a call clip finds by its registered name; the others grow
    // through the callbacks of the control clip.
    int starts = 0, stops = 0, times = 0, hits = 0;
    TimelinePlayer* director = nullptr;
    // Pause makes the director hold at the end of the clip; Stop calls back into a director that
    // is already stopping.
    enum class OnStop { Nothing, Pause, Stop } onStop = OnStop::Nothing;
    void SetTime(double) override { ++times; }
    void OnControlTimeStart() override { ++starts; }
    // The count goes up before the director is called, so a nested stop that came back here would
    // be counted too. Both modes use director, which SetUp fills in.
    void OnControlTimeStop() override {
        ++stops;
        if (onStop == OnStop::Pause) director->Pause();
        if (onStop == OnStop::Stop) director->Stop();
    }
    void Hit() { ++hits; }
};
// Timelines name the method as a string, so this name has to match the one in the JSON call clips.
MIMIC_REGISTER(ClipProbe) { type.method("Hit", &ClipProbe::Hit); }

class TimelineTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The clips split the second into stretches the tests aim at: nothing has begun before 0.2
        // s, the call fires at 0.3 s inside the show clip, and the control clip runs from 0.5 s to
        // the very end. Because it ends together with the timeline, its stop callback meets the
        // end of playback.
        WriteData("timelines/Edges.json", R"({"duration": 1,
            "tracks": [{"type": "show", "bind": "Actor", "clips": [{"start": 0.2, "end": 0.6}]},
                       {"type": "call", "bind": "Probe", "clips": [{"time": 0.3, "method": "Hit"}]},
                       {"type": "control", "bind": "Probe", "clips": [{"start": 0.5, "end": 1}]}]})");
        actor_ = World::CreateGameObject("Actor");
        probe_ = World::CreateGameObject("Probe")->AddComponent<ClipProbe>();
        player_ = World::CreateGameObject("Director")->AddComponent<TimelinePlayer>();
        probe_->director = player_;
        player_->timeline = AssetStore::Load<Timeline>("timelines/Edges.json");
        // The keys are the bind names in the JSON. Probe is bound as its GameObject, and the call
        // and control tracks reach the ClipProbe on it.
        player_->bindings = {{"Actor", actor_}, {"Probe", probe_->gameObject()}};
        listener_ = World::CreateGameObject("Listener");
        // Added twice under one owner: the second replaces the first.
        player_->stopped.Add(listener_, [this](TimelinePlayer*) { notified_ += 100; });
        // If both listeners had stayed, one stop would raise notified_ by 101 instead of 1.
        player_->stopped.Add(listener_, [this](TimelinePlayer* p) {
            ++notified_;
            EXPECT_EQ(p, player_);
        });
    }
    GameObject* actor_ = nullptr;
    GameObject* listener_ = nullptr;
    ClipProbe* probe_ = nullptr;
    TimelinePlayer* player_ = nullptr;
    int notified_ = 0;
};

// One run and the probe's expected totals after it. The stop notification has no column because it
// has to be exactly 1 in each case.
struct EdgeCase {
    const char* name;
    int framesBefore;        // frames played before the action
    const char* action;      // "end", "skip", "stop twice", "hold", "stop inside stop"
    int starts, stops, hits;
};

// The cases share one player, so Play also has to start from the beginning again after a stop. 40
// frames reach 0.667 s, past the call at 0.3 and inside the control clip; 5 frames reach 0.083 s,
// before any clip; 70 frames run past the end at 1 s.
TEST_F(TimelineTest, ClipEdgesAndASingleStopNotification) {
    const EdgeCase cases[] = {
        {"natural end", 0, "end", 1, 1, 1},
        {"skip inside the control clip", 40, "skip", 1, 1, 1},
        {"skip before any clip", 5, "skip", 0, 0, 0},
        {"stop twice", 40, "stop twice", 1, 1, 1},
        {"control clip holds the end, then resumes", 0, "hold", 1, 1, 1},
        {"control clip stops the director while it stops", 40, "stop inside stop", 1, 1, 1},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left behind; an old onStop would pause or stop the
        // director in a later case.
        notified_ = probe_->starts = probe_->stops = probe_->hits = 0;
        probe_->onStop = ClipProbe::OnStop::Nothing;
        std::string action = c.action;
        if (action == "hold") probe_->onStop = ClipProbe::OnStop::Pause;
        if (action == "stop inside stop") probe_->onStop = ClipProbe::OnStop::Stop;

        player_->Play();
        EXPECT_FALSE(actor_->activeSelf()) << "outside its clip the shown object is off";
        Frames(c.framesBefore);
        if (action == "end" || action == "hold") {
            Frames(70);
        } else if (action == "skip") {
            // From 0.667 s the control clip has already started, so it gets its one stop. From
            // 0.083 s the jump passes the call at 0.3 and the clip at 0.5, and neither fires.
            // Either way listeners hear one stop, not one for reaching the end and another for
            // Stop.
            player_->setTime(player_->duration());
            player_->Resume();
            player_->Stop();
        } else {
            // In the nested case this call makes the probe call Stop again from its callback.
            // Neither that call nor the second one here may add a callback or a notification.
            player_->Stop();
            player_->Stop();
        }
        // The probe paused the director as its clip stopped at 1.0, so the remaining frames of the
        // 70 pass with the playhead held there and no notification. After Resume one frame
        // finishes the run, and the clip gets no second stop.
        if (action == "hold") {
            EXPECT_EQ(player_->state(), PlayState::Paused);
            EXPECT_DOUBLE_EQ(player_->time(), 1.0);
            EXPECT_EQ(notified_, 0);
            player_->Resume();
            Frames(1);
        }
        EXPECT_EQ(player_->state(), PlayState::Stopped);
        EXPECT_EQ(notified_, 1);
        EXPECT_EQ(probe_->starts, c.starts);
        EXPECT_EQ(probe_->stops, c.stops);
        EXPECT_EQ(probe_->hits, c.hits);
        // Stopped: pause, resume and stop change nothing and tell no one.
        player_->Pause();
        player_->Resume();
        player_->Stop();
        Frames(2);
        EXPECT_EQ(notified_, 1);
    }
}

// The show track follows setTime at once, with no frame in between: 0.8 is past its clip's end at
// 0.6, so the actor goes off. Call and control clips need playback to cross their start.
TEST_F(TimelineTest, ShowTrackFollowsThePlayheadAndTimeJumpsFireNothing) {
    player_->Play();
    Frames(18);  // 0.3 s
    EXPECT_TRUE(actor_->activeSelf());
    EXPECT_EQ(probe_->hits, 1);
    player_->setTime(0.8);  // past the start of the control clip, without its signal
    EXPECT_FALSE(actor_->activeSelf());
    EXPECT_EQ(probe_->starts, 0);
    // 18 frames from 0.1 bring the playhead to 0.4 s, across the call at 0.3 once more.
    player_->setTime(0.1);
    Frames(18);
    EXPECT_EQ(probe_->hits, 2) << "a jump back lets the call fire again";
}

// Play does not notify by itself when there is no timeline; the next frame logs the error and ends
// through the usual stop notification.
TEST_F(TimelineTest, DirectorWithoutTimelineStopsAtTheNextTick) {
    engine::LogCapture log;
    player_->timeline = nullptr;
    player_->Play();
    EXPECT_EQ(notified_, 0);
    Frames(1);
    EXPECT_EQ(notified_, 1);
    EXPECT_EQ(player_->state(), PlayState::Stopped);
    EXPECT_TRUE(log.contains(LogLevel::Error, "no timeline"));
}

// The fixture's listener is owned by listener_, so its entry has to leave the list with that
// object, not just stay silent.
TEST_F(TimelineTest, ListenerOfADestroyedOwnerIsNotCalled) {
    Lifecycle::Destroy(listener_);
    Frames(1);
    player_->Play();
    player_->Stop();
    EXPECT_EQ(notified_, 0);
    EXPECT_EQ(player_->stopped.count(), 0);
}

// A clip type of game code: counts its behaviour's callbacks.
struct Counts {
    int graphStart = 0, play = 0, pause = 0, graphStop = 0;
};
// Kept at namespace scope because CreatePlayable gives the behaviour away and the test holds no
// pointer to it. The test clears it before Play.
Counts counts;
class CountingBehaviour : public PlayableBehaviour {
public:
    void OnGraphStart(TimelinePlayer&) override { ++counts.graphStart; }
    void OnBehaviourPlay(TimelinePlayer&) override { ++counts.play; }
    void OnBehaviourPause(TimelinePlayer&) override { ++counts.pause; }
    void OnGraphStop(TimelinePlayer&) override { ++counts.graphStop; }
};
// A JSON track uses the registered class name as its type, and a clip's "fields" object fills
// registered fields by name. The caller owns the behaviour that CreatePlayable returns.
class CountingClip : public PlayableAsset {
public:
    int amount = 0;
    std::unique_ptr<PlayableBehaviour> CreatePlayable(GameObject*) override { return std::make_unique<CountingBehaviour>(); }
};
// amount can be set from JSON because it is registered here; colour is not, which makes it the
// unknown field in the next test.
MIMIC_REGISTER(CountingClip) { type.base<PlayableAsset>().field("amount", &CountingClip::amount); }

// A bad entry costs no more than itself: "dance" loses its track, "Jump" and "NoSuchType" lose
// their clips, and colour is skipped while amount in the same clip still arrives.
TEST_F(TimelineTest, UnknownNamesAreReportedWithTheirPathAndDropped) {
    engine::LogCapture log;
    WriteData("timelines/Mixed.json", R"({"duration": 1, "tracks": [
        {"type": "show", "bind": "Actor", "clips": [{"start": 0, "end": 1}]},
        {"type": "dance", "clips": []},
        {"type": "call", "bind": "Probe", "clips": [{"time": 0, "type": "ClipProbe", "method": "Jump"},
                                                    {"time": 0, "type": "NoSuchType", "method": "Hit"},
                                                    {"time": 0, "type": "ClipProbe", "method": "Hit"}]},
        {"type": "CountingClip", "clips": [{"start": 0, "end": 0.5, "fields": {"amount": 2, "colour": 1}}]}]})");
    auto t = AssetStore::Load<Timeline>("timelines/Mixed.json");
    ASSERT_TRUE(t);
    // Dropping "dance" moves the later tracks down: the call track, 2 in the file, is tracks[1],
    // and CountingClip, 3 in the file, is tracks[2]. The logged paths keep the positions from the
    // file.
    ASSERT_EQ(t->tracks.size(), 3u);
    EXPECT_EQ(t->tracks[1].clips.size(), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "timelines/Mixed.json: /tracks/1/type: unknown track type 'dance'"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "timelines/Mixed.json: /tracks/2/clips/0/method"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "timelines/Mixed.json: /tracks/2/clips/1/type"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "/tracks/3/clips/0/fields"));
    EXPECT_EQ(std::dynamic_pointer_cast<CountingClip>(t->tracks[2].clips[0].asset)->amount, 2);

    // 70 frames pass the clip's end at 0.5 s and the timeline's end at 1 s, so play and pause pair
    // up for the clip, and graph start and stop for the run. The surviving call sits at time 0 and
    // still fires once.
    counts = {};
    player_->timeline = t;
    player_->Play();
    Frames(70);
    EXPECT_EQ(probe_->hits, 1);
    EXPECT_EQ(counts.graphStart, 1);
    EXPECT_EQ(counts.play, 1);
    EXPECT_EQ(counts.pause, 1);
    EXPECT_EQ(counts.graphStop, 1);
}

}  // namespace

#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "support/render_fixture.h"

namespace {

class TimelineAnimationTest : public testing_support::RenderTest {};

// Both states loop, so neither runs out by itself during the test. Idle, the first in the
// controller, is the state before a clip has played.
TEST_F(TimelineAnimationTest, AnimationTrackPlaysItsStateAsThePlayheadEnters) {
    WriteSheet("dancer", {{"d0", {1, 0, 0, 1}}, {"d1", {0, 1, 0, 1}}});
    WriteData("animations/dancer.json", R"({"clips": [
        {"name": "Idle", "sheet": "dancer", "frames": ["d0"], "fps": 4, "loop": true, "events": []},
        {"name": "Dance", "sheet": "dancer", "frames": ["d1"], "fps": 4, "loop": true, "events": []}]})");
    WriteData("timelines/Dance.json", R"({"duration": 1, "tracks": [
        {"type": "animation", "bind": "Dancer", "clips": [{"start": 0.2, "end": 0.4, "state": "Dance"}, {"start": 0.6, "end": 0.8, "state": "Idle"}]}]})");
    GameObject* dancer = World::CreateGameObject("Dancer");
    dancer->AddComponent<SpriteRenderer>();
    auto* animator = dancer->AddComponent<Animator>();
    animator->SetController(AssetStore::Load<RuntimeAnimatorController>("animations/dancer.json"));
    auto* player = World::CreateGameObject("Director")->AddComponent<TimelinePlayer>();
    player->timeline = AssetStore::Load<Timeline>("timelines/Dance.json");
    player->bindings = {{"Dancer", dancer}};
    auto state = [&] { return animator->GetCurrentAnimatorStateInfo().name; };

    player->Play();
    Frames(6);  // 0.1 s
    EXPECT_EQ(state(), "Idle");
    Frames(9);  // 0.25 s
    EXPECT_EQ(state(), "Dance");
    Frames(12);  // 0.45 s: out of the clip, the state stays
    EXPECT_EQ(state(), "Dance");
    // The second clip names Idle, so still seeing Dance proves that its start at 0.6 was not
    // played.
    player->setTime(0.7);  // a jump into the second clip plays nothing
    Frames(1);
    EXPECT_EQ(state(), "Dance");
    // Back at 0.5 the start at 0.6 lies ahead again, and eight frames of play cross it.
    player->setTime(0.5);
    Frames(8);  // 0.63 s
    EXPECT_EQ(state(), "Idle");
}

}  // namespace
