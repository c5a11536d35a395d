/*
 * Runs animators frame by frame on clips loaded from JSON and checks the state, the sprite shown
 * and the events delivered. Each actor carries a sprite renderer, an animator and an ear component
 * whose methods the clip events call by name. These methods append to one global log, which SetUp
 * empties before each test and some tests clear again midway. Frame counts stand for time at 60
 * frames a second.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "support/render_fixture.h"

using namespace engine;

namespace {
// One received event: the method, the game time of the call and whichever argument that method
// takes. The other argument keeps a neutral value.
struct Heard {
    std::string what;
    double at;
    int i = 0;
    std::string s;
};
std::vector<Heard> g_heard;

// Receives clip events by name.
class EventEar : public Component {
public:
    // The handlers differ in signature on purpose: Hit takes an integer, Note a string and Ping
    // nothing, so the event's parameter must be matched to the method it calls.
    void Hit(int v) { g_heard.push_back({"Hit", Time::time(), v, ""}); }
    void Note(const std::string& s) { g_heard.push_back({"Note", Time::time(), 0, s}); }
    void Ping() { g_heard.push_back({"Ping", Time::time(), 0, ""}); }
    // Like an actor's clip-end handler: plays the next state from inside the event.
    void OnEnd() {
        g_heard.push_back({"OnEnd", Time::time(), 0, ""});
        // This changes the state while the animator is still delivering an event of the old one,
        // so delivery has to tolerate the clip changing underneath it.
        GetComponent<Animator>()->Play("Idle", 0, 0);
    }
};
MIMIC_REGISTER(EventEar) {
    // These names must match the function strings in the clip events.
    type.method("Hit", &EventEar::Hit).method("Note", &EventEar::Note).method("Ping", &EventEar::Ping).method("OnEnd", &EventEar::OnEnd);
}

int Count(const std::string& what) {
    int n = 0;
    for (auto& h : g_heard) n += h.what == what;
    return n;
}
}  // namespace

class AnimatorTest : public testing_support::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        g_heard.clear();
        WriteSheet("walker", {{"w0", {1, 0, 0, 1}}, {"w1", {0, 1, 0, 1}}, {"w2", {0, 0, 1, 1}}, {"w3", {1, 1, 0, 1}}});
        // A clip lasts its frame count divided by fps: Walk is 4 / 8 = 0.5 s, Attack and Open 0.25
        // s each. Walk's events are deliberately not in time order, and its Note sits exactly at
        // the clip's end, where the next loop's Ping is also due.
        WriteData("animations/walker.json", R"({"clips": [
          {"name": "Idle", "sheet": "walker", "frames": ["w0"], "fps": 4, "loop": true, "events": []},
          {"name": "Walk", "sheet": "walker", "frames": ["w0", "w1", "w2", "w3"], "fps": 8, "loop": true,
           "events": [{"time": 0.25, "function": "Hit", "intParameter": 7, "floatParameter": 0, "stringParameter": ""},
                      {"time": 0, "function": "Ping", "intParameter": 0, "floatParameter": 0, "stringParameter": ""},
                      {"time": 0.5, "function": "Note", "intParameter": 0, "floatParameter": 0, "stringParameter": "end"}]},
          {"name": "Attack", "sheet": "walker", "frames": ["w2", "w3"], "fps": 8, "loop": false, "events": []},
          {"name": "Open", "sheet": "walker", "frames": ["w1", "w2"], "fps": 8, "loop": false, "next": "Opened", "events": []},
          {"name": "Opened", "sheet": "walker", "frames": ["w3"], "fps": 8, "loop": true, "events": []}
        ], "triggers": {"Play": "Open"}})");
        WriteData("animations/other.json", R"({"clips": [
          {"name": "Fly", "sheet": "walker", "frames": ["w3", "w2", "w1"], "fps": 6, "loop": true, "events": [
            {"time": 0.1, "function": "Ping", "intParameter": 0, "floatParameter": 0, "stringParameter": ""}]}]})");
    }

    GameObject* MakeActor(const std::string& name = "Actor") {
        GameObject* o = World::CreateGameObject(name);
        o->AddComponent<SpriteRenderer>();
        o->AddComponent<EventEar>();
        auto* a = o->AddComponent<Animator>();
        a->SetController(AssetStore::Load<RuntimeAnimatorController>("animations/walker.json"));
        return o;
    }
    // Gives the name of the sprite on the renderer, or an empty string when there is none.
    static std::string Shown(GameObject* o) {
        auto s = o->GetComponent<SpriteRenderer>()->sprite;
        return s ? s->name : "";
    }
};

TEST_F(AnimatorTest, ClipEventsCallMethodsByNameOncePerLoopWithTheirParameter) {
    GameObject* o = MakeActor();
    auto* a = o->GetComponent<Animator>();
    a->Play("Walk", 0, 0);
    Frames(50);  // 0.83 s: two passes over 0.25, loop starts at 0 and 0.5
    // Stops the test on a wrong count, because hits[0] and hits[1] are read below.
    ASSERT_EQ(Count("Hit"), 2);
    EXPECT_EQ(Count("Ping"), 2);
    EXPECT_EQ(Count("Note"), 1);
    std::vector<double> hits;
    for (auto& h : g_heard) {
        if (h.what == "Hit") {
            EXPECT_EQ(h.i, 7);
            hits.push_back(h.at);
        }
        if (h.what == "Note") {
            EXPECT_EQ(h.s, "end");
        }
    }
    // An event can fire only on a frame, so it may come up to one frame, 1/60 s, after its time in
    // the clip.
    EXPECT_NEAR(hits[0], 0.25, 1.0 / 60 + 1e-4);
    EXPECT_NEAR(hits[1], 0.75, 1.0 / 60 + 1e-4);
    // The frame follows the clip: 0.83 s is 0.33 s into the second loop, frame 2 at 8 fps.
    EXPECT_EQ(Shown(o), "w2");
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Walk");
    // Normalized time keeps counting across loops: 0.833 / 0.5 is about 1.67, one whole pass and
    // two thirds of the next.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 50.0 / 60 / 0.5, 1e-3);
}

TEST_F(AnimatorTest, PlayFromStartRestartsAndPlayWithoutTimeKeepsARunningState) {
    GameObject* o = MakeActor();
    auto* a = o->GetComponent<Animator>();
    a->Play("Walk", 0, 0);
    Frames(18);  // 0.3 s
    // 0.3 s at 8 fps is 2.4, so frame index 2 is showing.
    EXPECT_EQ(Shown(o), "w2");
    a->Play("Walk");  // already playing: goes on
    EXPECT_NEAR(a->stateTime(), 0.3f, 1e-3);
    a->Play("Walk", 0, 0);
    EXPECT_EQ(a->stateTime(), 0);
    EXPECT_EQ(Shown(o), "w0");  // shown at once, not a frame later
    g_heard.clear();
    Frames(1);
    EXPECT_EQ(Count("Ping"), 1);  // the start's event fires again after a restart
    a->Play(StringToHash("Attack"), 0, 0);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).shortNameHash, StringToHash("Attack"));
    Frames(30);  // longer than the clip: it holds its last frame
    EXPECT_EQ(Shown(o), "w3");
    // The capture has to exist before the Play call whose warning it should catch. An unknown
    // state name leaves the current state as it was.
    LogCapture log;
    a->Play("Nope", 0, 0);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Nope"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Attack");
}

TEST_F(AnimatorTest, TriggerPlaysItsClipAndANonLoopingClipMovesOnToNext) {
    GameObject* o = MakeActor();
    auto* a = o->GetComponent<Animator>();
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Idle");  // the first clip is the default
    a->SetTrigger("Play");
    a->SetTrigger("Unknown");
    // Triggers take effect when the animator updates, so a frame must pass before the state is
    // read.
    Frames(1);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Open");
    EXPECT_FALSE(a->IsTriggerSet("Play"));
    EXPECT_TRUE(a->IsTriggerSet("Unknown"));  // names no clip: stays set
    // 20 frames are about 0.33 s, past the 0.25 s of Open, so its next clip has taken over and
    // loops on w3.
    Frames(20);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Opened");
    EXPECT_EQ(Shown(o), "w3");
}

TEST_F(AnimatorTest, ControllerSwapStartsTheNewDefaultAndClipsCanBeRead) {
    GameObject* o = MakeActor();
    auto* a = o->GetComponent<Animator>();
    a->Play("Walk", 0, 0);
    Frames(10);
    auto other = AssetStore::Load<RuntimeAnimatorController>("animations/other.json");
    // The swap goes through the property's registered name, and the state, time and sprite are
    // checked before any frame runs, so the setter itself must restart playback.
    ASSERT_TRUE(SetPropertyByName(a, "runtimeAnimatorController", Arg::Asset(other)));
    EXPECT_EQ(a->GetController(), other);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Fly");
    EXPECT_EQ(a->stateTime(), 0);
    EXPECT_EQ(Shown(o), "w3");
    auto clips = a->animationClips();
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]->name, "Fly");
    // Three frames at 6 fps last 0.5 s. The Ping at 0.1 s therefore comes once within the 0.15 s
    // played below and would not return until 0.6 s.
    EXPECT_FLOAT_EQ(clips[0]->length(), 0.5f);
    ASSERT_EQ(clips[0]->events().size(), 1u);
    EXPECT_EQ(clips[0]->events()[0].functionName, "Ping");
    g_heard.clear();
    Frames(9);  // 0.15 s
    EXPECT_EQ(Count("Ping"), 1);
    EXPECT_EQ(Count("Hit"), 0);  // the old controller's events are gone with it
}

TEST_F(AnimatorTest, EventAddedAtRunTimeReachesEveryUserAndMayChangeTheState) {
    GameObject* first = MakeActor("First");
    GameObject* second = MakeActor("Second");
    auto* a = first->GetComponent<Animator>();
    auto attack = a->runtimeAnimatorController->FindClip("Attack");
    ASSERT_TRUE(attack);
    // The event sits exactly at the end of a clip that does not loop. It must fire on arrival
    // there, and not again while frames keep running.
    attack->AddEvent({attack->length(), "OnEnd", 0, 0, ""});
    a->Play("Attack", 0, 0);
    second->GetComponent<Animator>()->Play("Attack", 0, 0);
    Frames(30);
    EXPECT_EQ(Count("OnEnd"), 2);  // once per actor: the clip is shared and ends once each
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_EQ(second->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

TEST_F(AnimatorTest, SpeedAndTheRealClockMode) {
    GameObject* scaled = MakeActor("Scaled");
    GameObject* real = MakeActor("Real");
    auto* a = scaled->GetComponent<Animator>();
    auto* b = real->GetComponent<Animator>();
    b->updateMode = AnimatorUpdateMode::UnscaledTime;
    a->Play("Walk", 0, 0);
    b->Play("Walk", 0, 0);
    // Speed multiplies the clock's step: 0.1 s of game time moves this state on by 0.2 s, while
    // the other actor stays at speed 1.
    a->speed = 2;
    Frames(6);  // 0.1 s
    EXPECT_NEAR(a->stateTime(), 0.2f, 1e-3);
    EXPECT_NEAR(b->stateTime(), 0.1f, 1e-3);
    Time::setTimeScale(0);
    Frames(6);
    EXPECT_NEAR(a->stateTime(), 0.2f, 1e-3);  // stopped game time stops it
    EXPECT_NEAR(b->stateTime(), 0.2f, 1e-3);  // the real clock goes on
}

TEST_F(AnimatorTest, BrokenControllerNamesTheFileAndClip) {
    WriteData("animations/broken.json", R"({"clips": [{"name": "Bad", "sheet": "walker", "frames": ["nope"], "fps": 8}]})");
    try {
        AssetStore::Load<RuntimeAnimatorController>("animations/broken.json");
        // Reached only if the load did not throw. The message must carry both the file path and
        // the clip name, so that a bad asset can be traced.
        FAIL() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("animations/broken.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Bad"), std::string::npos);
    }
}
