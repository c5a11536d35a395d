/*
 * Runs tweens in steps of 1/60 s and checks values, completion counts and lifetimes after an exact
 * number of frames. The fixture's Value tweens a plain float through a getter and a setter; other
 * tests move scales, colours, alpha and a slider through the shortcuts. A tween is built,
 * configured by chained calls and then advanced by Frames, on the game clock, which follows the
 * time scale, or on the real clock, which ignores it. Finished, killed and orphaned tweens have to
 * leave the active list, which ActiveCount and IsTweening show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/lifecycle.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "support/ui_builders.h"
#include "support/world_fixture.h"

using namespace engine;
namespace tw = engine::tween;

class TweenTest : public testing_support::WorldTest {
protected:
    float value_ = 0;
    // The tween reads its start through the getter and writes its steps through the setter, so
    // value_ is both origin and result. No ease is set here, so tests that check a halfway value
    // ask for Linear.
    tw::Tween Value(float end, float duration) {
        return tw::To([this] { return value_; }, [this](float v) { value_ = v; }, end, duration);
    }
};

TEST_F(TweenTest, LinearValueReachesItsEndExactlyOnTime) {
    int completions = 0;
    Value(10, 0.5f).SetEase(tw::Ease::Linear).OnComplete([&] { ++completions; });
    Frames(15);  // 0.25 s
    // 0.25 s of 0.5 s on a linear ease is half of 10.
    EXPECT_NEAR(value_, 5, 1e-3f);
    Frames(15);
    EXPECT_FLOAT_EQ(value_, 10);
    EXPECT_EQ(completions, 1);
    // Ten frames beyond the end must not repeat the callback, and the finished tween has to be off
    // the active list.
    Frames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tw::ActiveCount(), 0);
}

// 1/60 has no exact float form, so a sum of sixty steps can land slightly beside 1. Completion
// must still not slip to frame 61, and the last value is compared exactly because the end value
// has to be reached without rounding error.
TEST_F(TweenTest, ALinearSecondCompletesExactlyOnFrameSixty) {
    int completions = 0;
    Value(1, 1).SetEase(tw::Ease::Linear).OnComplete([&] { ++completions; });
    Frames(59);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(value_, 1);
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value_, 1);
}

// The duration is 0.5 s of delay plus 0.2 s of movement. After six frames, 0.1 s, the tween has
// not begun to move, yet Kill(true) writes the end value and runs OnComplete.
TEST_F(TweenTest, ADelayCountsInTheDurationAndACompletingKillEndsAtTheEndValue) {
    int completions = 0;
    auto t = Value(10, 0.2f).SetDelay(0.5f).OnComplete([&] { ++completions; });
    EXPECT_NEAR(t.Duration(), 0.7f, 1e-6f);
    Frames(6);  // still in the delay
    t.Kill(true);
    EXPECT_EQ(value_, 10);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, GameClockStandsStillAtTimeScaleZeroAndTheRealClockRuns) {
    Time::setTimeScale(0);
    GameObject* panel = World::CreateGameObject("Panel");
    panel->setLocalScale({0, 0, 1});
    tw::ScaleTo(panel, 1, 0.3f);                                   // game clock (the default)
    GameObject* popup = World::CreateGameObject("Popup");
    popup->setLocalScale({0, 0, 1});
    tw::ScaleTo(popup, 1, 0.3f).SetClock(tw::Clock::Real);        // the interface's clock
    // 30 frames are 0.5 s, more than the 0.3 s either tween needs, but at scale 0 the game clock
    // gives the panel no time. Its tween is held, not lost: with the scale back at 1, 18 frames
    // finish it.
    Frames(30);
    EXPECT_EQ(panel->localScale(), (Vec3{0, 0, 1})) << "a pop-in on the game clock would never show";
    EXPECT_EQ(popup->localScale(), (Vec3{1, 1, 1}));
    Time::setTimeScale(1);
    Frames(18);
    EXPECT_EQ(panel->localScale(), (Vec3{1, 1, 1}));
}

// The delay ends on frame 30 and the start is read then, so the run goes from 4 to 10 and is at 4
// + 6 * 0.5 = 7 after half of its 12 frames. A start read at creation would be 0 and give 5 there.
TEST_F(TweenTest, DelayTakesTheStartValueWhenTheTweenBegins) {
    Value(10, 0.2f).SetEase(tw::Ease::Linear).SetDelay(0.5f);
    Frames(12);
    value_ = 4;  // changed by someone else during the delay
    Frames(18);
    EXPECT_NEAR(value_, 4, 1e-3f) << "waited, then started from 4";
    Frames(6);
    EXPECT_NEAR(value_, 7, 1e-3f);
    Frames(6);
    EXPECT_FLOAT_EQ(value_, 10);
}

// Kill() leaves the value where it is, 5 after half the run, and OnComplete uncalled. Kill(true)
// jumps to the end value and calls it, even one frame into the run.
TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
    int completions = 0;
    auto t = Value(10, 1).SetEase(tw::Ease::Linear).OnComplete([&] { ++completions; });
    Frames(30);
    t.Kill();
    Frames(60);
    EXPECT_NEAR(value_, 5, 1e-3f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(t.IsActive());
    auto u = Value(20, 1).OnComplete([&] { ++completions; });
    Frames(1);
    u.Kill(true);
    EXPECT_FLOAT_EQ(value_, 20);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillByTargetReachesSequencesAndDestroyedTargetsDropTheirTweens) {
    GameObject* a = World::CreateGameObject("A");
    GameObject* b = World::CreateGameObject("B");
    int closed = 0;
    tw::ScaleTo(a, 0, 1).OnComplete([&] { ++closed; });
    auto s = tw::NewSequence();
    s.Append(tw::ScaleTo(a, 2, 1));
    tw::ScaleTo(b, 3, 0.5f);
    EXPECT_TRUE(tw::IsTweening(a));
    // The appended tween now belongs to the sequence, which counts as one; had it stayed active by
    // itself as well, this would be 3. Nothing is completed, so closed stays 0.
    EXPECT_EQ(tw::Kill(a), 2) << "the tween and the sequence that holds one";
    EXPECT_FALSE(tw::IsTweening(a));
    EXPECT_TRUE(tw::IsTweening(b));
    // The tween on b needs 30 frames and gets 2, so an empty active list comes from the destroyed
    // target and not from a finished run.
    Destroy(b);
    Frames(2);
    EXPECT_EQ(tw::ActiveCount(), 0) << "the target went; its tween with it";
    EXPECT_EQ(closed, 0);
}

TEST_F(TweenTest, SequencePlacesStepsAndCallbacksOnOneTimeline) {
    // The interface's stretch-in: the width grows over 0.3 s; a fifth of the height appears
    // between 0.03 and 0.06 s; after the width, the height grows to full over 0.3 s.
    GameObject* o = World::CreateGameObject("Bar");
    o->setLocalScale({0, 0, 1});
    std::vector<std::string> calls;
    auto s = tw::NewSequence();
    // Append places a step at the current end and Insert at a given time. The width takes 0 to
    // 0.3, the first height step 0.03 to 0.06, the second 0.3 to 0.6, and the interval moves the
    // end to 0.7, where the callback sits. The callback at 0.15 runs before that one although it
    // is added later.
    s.Append(tw::ScaleXTo(o, 1, 0.3f).SetEase(tw::Ease::Linear))
        .Insert(0.03f, tw::ScaleYTo(o, 0.2f, 0.03f).SetEase(tw::Ease::Linear))
        .Append(tw::ScaleYTo(o, 1, 0.3f).SetEase(tw::Ease::Linear))
        .AppendInterval(0.1f)
        .AppendCallback([&] { calls.push_back("end"); })
        .InsertCallback(0.15f, [&] { calls.push_back("middle"); });
    // Setting the clock on the sequence is enough for its steps, which run here at time scale 0.
    // OnComplete follows even a callback placed at the very end.
    s.SetClock(tw::Clock::Real).OnComplete([&] { calls.push_back("complete"); });
    EXPECT_NEAR(s.Duration(), 0.7f, 1e-5f);
    Time::setTimeScale(0);
    Frames(4);  // 0.0667 s
    EXPECT_NEAR(o->localScale().y, 0.2f, 1e-4f);
    Frames(8);  // 0.2 s
    EXPECT_NEAR(o->localScale().x, 0.2f / 0.3f, 1e-3f);
    EXPECT_EQ(calls, (std::vector<std::string>{"middle"}));
    Frames(15);  // 0.45 s: the height's second step started from 0.2
    // Halfway through the step from 0.3 to 0.6 s this is 0.6. Had the step taken its start when it
    // was built, with y at 0, it would be 0.5.
    EXPECT_NEAR(o->localScale().y, 0.2f + 0.8f * 0.5f, 1e-3f);
    Frames(15);  // 0.7 s
    EXPECT_EQ(o->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(calls, (std::vector<std::string>{"middle", "end", "complete"}));
}

TEST_F(TweenTest, EasingCurvesKeepTheirEndsAndShapes) {
    using tw::Ease;
    // Curves that overshoot or bounce on the way still need these ends, or a tween would begin
    // with a jump or finish beside its target.
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack, Ease::OutBounce,
                   Ease::InOutCubic, Ease::OutSine, Ease::OutElastic, Ease::InBounce}) {
        EXPECT_NEAR(tw::Evaluate(e, 0), 0, 1e-5f) << EnumName(e);
        EXPECT_NEAR(tw::Evaluate(e, 1), 1, 1e-5f) << EnumName(e);
    }
    // InQuad is t * t, 0.25 at one half; OutQuad mirrors it, 1 - 0.5 * 0.5 = 0.75; InOutQuad is 2
    // * t * t in its first half, 2 * 0.0625 = 0.125.
    EXPECT_FLOAT_EQ(tw::Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(tw::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(tw::Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_GT(tw::Evaluate(Ease::OutBack, 0.7f), 1.0f) << "overshoots, then settles";
    EXPECT_NEAR(tw::Evaluate(Ease::OutBounce, 1 / 2.75f), 1, 1e-4f) << "first touch-down";
}

TEST_F(TweenTest, InterfaceShortcutsAndYoyoLoops) {
    GameObject* canvas = testing_support::MakeCanvas();
    auto* image = testing_support::MakeImage(canvas, "I", {0, 0}, {10, 10});
    auto* group = canvas->AddComponent<ui::CanvasGroup>();
    GameObject* so = testing_support::MakeRect(canvas, "S", {0, 0}, {100, 10});
    auto* slider = so->AddComponent<ui::Slider>();
    int changes = 0;
    slider->onValueChanged.AddListener([&](float) { ++changes; });
    tw::FadeTo(image, 0, 0.1f);
    tw::FadeTo(group, 0.5f, 0.1f);
    tw::ValueTo(slider, 1, 0.1f);
    // 0.1 s is six frames, and the slider's value moves on each of them, so its listener is called
    // six times.
    Frames(6);
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(changes, 6) << "the slider reports each step of the tween";

    // Two yoyo loops are one run out and one back: six frames up to 1, three down to the middle
    // and three more to 0, so the tween ends at its start value.
    Value(1, 0.1f).SetEase(tw::Ease::Linear).SetLoops(2, tw::LoopType::Yoyo);
    Frames(6);
    EXPECT_NEAR(value_, 1, 1e-3f);
    Frames(3);
    EXPECT_NEAR(value_, 0.5f, 1e-3f);
    Frames(3);
    EXPECT_NEAR(value_, 0, 1e-3f);
}

// The run is over after three frames. The exception has to stop inside the tween update: it is
// logged, does not escape from Frames, and the tween is still removed.
TEST_F(TweenTest, FailingCallbackIsLoggedAndTheTweenStillEnds) {
    LogCapture log;
    Value(1, 0.05f).OnComplete([] { throw std::runtime_error("bad callback"); });
    Frames(5);
    EXPECT_TRUE(log.contains(LogLevel::Error, "bad callback"));
    EXPECT_EQ(tw::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayedCallRunsOnItsClock) {
    int called = 0;
    Time::setTimeScale(0);
    tw::DelayedCall(1.0f, [&] { ++called; }, tw::Clock::Real);
    // With no clock named this one uses the game clock, which stands still at scale 0. It adds 10
    // so that the total tells which call ran: 1 for the real one alone, 11 for both.
    tw::DelayedCall(1.0f, [&] { called += 10; });
    Frames(61);
    EXPECT_EQ(called, 1);
}
