/*
 * Checks when coroutines resume, what pauses them and what ends them, along with calls made later
 * by method name. Runner and UpdateStarter leave numbers in marks as their routines pass each
 * wait, and the tests step time with Frames and compare the list. The order of the marks therefore
 * shows the order of resumption. Frame counts assume 60 frames a second, and tests that change the
 * time scale set it back to 1 themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/lifecycle.h"
#include "engine/reflect/registry.h"
#include "engine/routine/routine.h"
#include "engine/routine/scheduler.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {
// Frames3 marks the frame count at each step; the other routines mark a fixed number of their own,
// so one shared list tells which of them went on, and in what order.
class Runner : public Component {
public:
    std::vector<int> marks;
    int pings = 0;
    void Ping() { ++pings; }

    Routine Frames3() {
        marks.push_back(Time::frameCount());
        co_await NextFrame{};
        marks.push_back(Time::frameCount());
        co_await WaitForSeconds{0};
        marks.push_back(Time::frameCount());
    }
    Routine Seconds(float s) {
        co_await WaitForSeconds{s};
        marks.push_back(1);
    }
    Routine Real(float s) {
        co_await WaitForSecondsRealtime{s};
        marks.push_back(2);
    }
    // Only the pointer is captured, so the bool must outlive the routine.
    Routine Until(bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        marks.push_back(3);
    }
    Routine Fixed() {
        co_await NextFixedStep{};
        // The sign tells where it resumed: 4 inside a fixed step, -4 anywhere else.
        marks.push_back(Time::inFixedStep() ? 4 : -4);
    }
    Routine Forever() {
        for (;;) {
            marks.push_back(5);
            co_await NextFrame{};
        }
    }
    Routine Outer() {
        // The inner routine is started on its own and awaited by its handle, so its mark 1 must
        // come before the 6 here.
        RoutineHandle inner = StartRoutine(Seconds(0.1f));
        co_await WaitRoutine{inner};
        marks.push_back(6);
    }
};
// Invoke and its relatives find Ping by this registered name.
MIMIC_REGISTER(Runner) { type.method("Ping", &Runner::Ping); }

// Starts a zero wait from its first Update.
class UpdateStarter : public Component {
public:
    std::vector<int> marks;
    void Update() override {
        // ZeroWait marks at once, while StartRoutine is still running, so marks is no longer empty
        // at the next Update and only one routine is started.
        if (marks.empty()) StartRoutine(ZeroWait());
    }
    Routine ZeroWait() {
        marks.push_back(Time::frameCount());
        co_await WaitForSeconds{0};
        marks.push_back(Time::frameCount());
    }
};
MIMIC_REGISTER(UpdateStarter) {}
}  // namespace

class RoutineTest : public testing_support::WorldTest {
protected:
    Runner* Make() {
        obj = World::CreateGameObject("Runner");
        return obj->AddComponent<Runner>();
    }
    GameObject* obj = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceThenOneStepPerFrameAndZeroWaitStillYieldsAFrame) {
    Runner* r = Make();
    Frames(1);
    int f0 = Time::frameCount();
    r->StartRoutine(r->Frames3());
    // The body runs up to its first wait before StartRoutine returns, so one mark is there without
    // a frame passing.
    ASSERT_EQ(r->marks.size(), 1u);
    Frames(1);
    ASSERT_EQ(r->marks.size(), 2u);
    EXPECT_EQ(r->marks[1], f0 + 1);
    Frames(1);
    ASSERT_EQ(r->marks.size(), 3u);
    EXPECT_EQ(r->marks[2], f0 + 2);
}

TEST_F(RoutineTest, AZeroWaitStartedFromUpdateResumesOnTheNextFrameNotTheSameOne) {
    auto* starter = World::CreateGameObject("Starter")->AddComponent<UpdateStarter>();
    Frames(1);
    ASSERT_EQ(starter->marks.size(), 1u) << "the routines of this frame ran after Update, yet it waits";
    Frames(1);
    ASSERT_EQ(starter->marks.size(), 2u);
    EXPECT_EQ(starter->marks[1], starter->marks[0] + 1);
}

TEST_F(RoutineTest, ScaledWaitsPauseAtTimeScaleZeroRealWaitsDoNot) {
    Runner* r = Make();
    r->StartRoutine(r->Seconds(0.5f));
    r->StartRoutine(r->Real(0.5f));
    // Both waits have already begun when time stops. 40 frames are about 0.67 s of real time,
    // enough for the real wait of 0.5 s, while the scaled one makes no progress until the 31
    // frames at scale 1 give it about 0.52 s.
    Time::setTimeScale(0);
    Frames(40);
    EXPECT_EQ(r->marks, std::vector<int>{2});
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    Time::setTimeScale(1);
    Frames(31);
    EXPECT_EQ(r->marks, (std::vector<int>{2, 1}));
}

TEST_F(RoutineTest, ConditionsFixedStepsAndNesting) {
    Runner* r = Make();
    bool flag = false;
    r->StartRoutine(r->Until(&flag));
    r->StartRoutine(r->Fixed());
    r->StartRoutine(r->Outer());
    Frames(2);
    // Two frames are about 0.03 s: the fixed step has come, the flag is still false, and the inner
    // wait of 0.1 s is not over.
    EXPECT_EQ(r->marks, std::vector<int>{4});
    flag = true;
    Frames(1);
    EXPECT_EQ(r->marks, (std::vector<int>{4, 3}));
    Frames(6);
    EXPECT_EQ(r->marks, (std::vector<int>{4, 3, 1, 6})) << "the outer routine resumes after the inner one ends";
}

TEST_F(RoutineTest, StopOneStopAllAndEndOnDeactivateOrDestroy) {
    Runner* r = Make();
    RoutineHandle h = r->StartRoutine(r->Forever());
    EXPECT_TRUE(h.running());
    r->StopRoutine(h);
    EXPECT_FALSE(h.running());
    r->StartRoutine(r->Forever());
    r->StartRoutine(r->Forever());
    r->StopAllRoutines();
    // The count covers the whole scheduler, so zero shows that both routines are gone and that the
    // one stopped by handle left nothing behind.
    EXPECT_EQ(RoutineScheduler::Count(), 0);

    h = r->StartRoutine(r->Forever());
    obj->SetActive(false);
    EXPECT_FALSE(h.running()) << "deactivation ends the object's routines";
    obj->SetActive(true);
    h = r->StartRoutine(r->Forever());
    Destroy(obj);
    // The destroyed object gets one frame to go before its routine is checked.
    Frames(1);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(RoutineScheduler::Count(), 0);
}

TEST_F(RoutineTest, DelayedAndRepeatingCallsByName) {
    Runner* r = Make();
    r->Invoke("Ping", 0.1f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    // Five frames are about 0.083 s, short of the 0.1 s delay; two more make about 0.117 s.
    Frames(5);
    EXPECT_EQ(r->pings, 0);
    Frames(2);
    EXPECT_EQ(r->pings, 1);
    EXPECT_FALSE(r->IsInvoking("Ping"));

    r->InvokeRepeating("Ping", 0, 0.06f);
    Frames(60);  // one second
    // Calls at 0, 0.06 and so on up to 0.96 s make 17. The 1 taken off is the ping from the single
    // Invoke above.
    EXPECT_NEAR(r->pings - 1, 17, 1);
    r->CancelInvoke("Ping");
    int before = r->pings;
    Frames(30);
    EXPECT_EQ(r->pings, before);

    LogCapture log;
    // An unknown name is reported in the log and does not stop the run.
    r->Invoke("Nope", 0);
    Frames(1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "unknown method 'Nope'"));
}

TEST_F(RoutineTest, TimeScaleZeroStopsPhysicsSteps) {
    Runner* r = Make();
    r->StartRoutine(r->Fixed());
    Time::setTimeScale(0);
    Frames(10);
    EXPECT_TRUE(r->marks.empty());
    Time::setTimeScale(1);
    // The waiting routine was held, not dropped: it resumes with the first fixed step once time
    // moves again.
    Frames(2);
    EXPECT_EQ(r->marks, std::vector<int>{4});
}
