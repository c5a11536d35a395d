/*
 * Drives spawned actors through their states with scripted input, direct ChgState calls and
 * damage, and checks where each state leads. Time moves in two ways: Frames runs whole frames,
 * while calling FixedUpdate by hand counts physics steps exactly. Tests that drive an actor run
 * one frame after Spawn before they touch its state. Channel progress is observed from outside,
 * through the messages HearChannel collects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "actor_fixture.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "game/actors/player.h"
#include "game/actors/state_machine/wait_state_on_enable.h"

using namespace testing_support;
using MsgFramework::MsgCore;

class ActorStatesTest : public ActorTest {
protected:
    // Every payload published on a channel key of the actor, in order, as "<event>:<value>".
    void HearChannel(Actor* a) {
        using MsgFramework::MsgEvent;
        using MsgFramework::MsgKey;
        using MsgFramework::MsgTopic;
        // The object's name goes into the key, so the tests that listen spawn a single actor.
        const std::string& name = a->gameObject()->name();
        std::pair<MsgEvent, const char*> events[] = {
            {MsgEvent::ProgressStart, "start"}, {MsgEvent::Progressing, "ing"}, {MsgEvent::ProgressComplete, "done"}};
        int id = 0;
        for (auto [event, label] : events) {
            // The listener outlives the loop and keeps its own copy of the label. std::to_string
            // prints six decimals, which is why the expected texts read like "ing:1.000000".
            std::string tag = label;
            MsgCore<float>::Listen(MsgKey::Build(MsgTopic::Skill, event, name), a, ++id,
                                   [this, tag](const float& v) { heard.push_back(tag + ":" + std::to_string(v)); });
        }
    }
    // Tests clear this before a step to see just what that step publishes.
    std::vector<std::string> heard;
};

TEST_F(ActorStatesTest, MoveRunsAttackPlaysItsClipAndTheClipEndReturnsToIdle) {
    Actor* a = Spawn("Slime");
    auto* input = InputOf(a);
    Frames(1);
    input->move = {1, 0};
    Frames(1);
    EXPECT_EQ(Current(a), "Run");
    Frames(1);
    EXPECT_GT(a->GetComponent<engine::Rigidbody2D>()->velocity().x, 1.9f);
    // Run with attack held and no move falls back to Idle in this frame; the attack is taken up
    // from Idle in the next one.
    input->attack = true;
    input->move = {};
    Frames(1);
    EXPECT_EQ(Current(a), "Idle") << "attack without a move ends the frame in Idle";
    EXPECT_EQ(a->GetComponent<engine::Rigidbody2D>()->velocity().sqrLength(), 0);
    Frames(1);
    EXPECT_EQ(Current(a), "Attack");
    // Released now, or the return to Idle would start another attack.
    input->attack = false;
    engine::GameObject* weapon = a->gameObject()->Find("Weapon");
    EXPECT_TRUE(weapon->activeSelf());
    int frames = 0;
    // The limit of 60 turns a state that never ends into a failed check instead of a hang. At 60
    // frames a second 0.25 s is 15 frames, and the checks allow one either way.
    while (Current(a) == "Attack" && frames < 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_GE(frames, 14) << "the clip lasts 0.25 s";
    EXPECT_LE(frames, 16);
    EXPECT_FALSE(weapon->activeSelf());
}

TEST_F(ActorStatesTest, AttackWithAMoveInIdleEndsTheFrameInRunAndAHeldAttackRepeats) {
    Actor* a = Spawn("Slime");
    auto* input = InputOf(a);
    Frames(1);
    input->attack = true;
    input->move = {0, 1};
    Frames(1);
    EXPECT_EQ(Current(a), "Run");
    EXPECT_FALSE(a->gameObject()->Find("Weapon")->activeSelf()) << "shown and hidden again";
    Frames(1);
    EXPECT_EQ(Current(a), "Attack") << "attack while moving stays in Attack";
    input->move = {};
    int attacks = 0;
    // Starts as "Attack" so that the attack already running is not counted; only a change into
    // Attack adds one. A clip takes about 15 frames, so 60 frames leave room for about three new
    // starts.
    std::string last = "Attack";
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        if (Current(a) == "Attack" && last != "Attack") ++attacks;
        last = Current(a);
    }
    EXPECT_GE(attacks, 2) << "each return to Idle starts the next attack";
}

// Three actors from two templates share one controller and so one clip. An event added per actor
// would give 3 here. Its time is the clip's length, 3 frames / 12 fps = 0.25 s.
TEST_F(ActorStatesTest, TheEndEventIsAddedOncePerSharedClip) {
    Spawn("Slime");
    Spawn("Slime");
    Spawn("Toad");
    auto controller = engine::AssetStore::Load<engine::RuntimeAnimatorController>("animations/t.json");
    int ends = 0;
    for (auto& e : controller->FindClip("Attack")->events()) ends += e.functionName == "OnAnimationEnd";
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(controller->FindClip("Attack")->events().back().time, 0.25f);
}

TEST_F(ActorStatesTest, VertigoEndsOnTheFirstPhysicsStepThatFindsItsTimeUsedUp) {
    struct Case {
        // The time is checked before it is reduced: 0 ends on the first step, while 0.01 is used
        // up by the first step and found so on the second.
        float duration;
        int steps;
    } cases[] = {{0.05f, 4}, {0.01f, 2}, {0.0f, 1}};
    for (const Case& c : cases) {
        // A new actor for each case, so no stun time carries over.
        Actor* a = Spawn("Slime");
        Frames(1);
        Numbers(a).vertigoDuration = c.duration;
        a->ChgState("Vertigo");
        int steps = 0;
        while (Current(a) == "Vertigo" && steps < 10) {
            a->FixedUpdate();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << c.duration;
    }
}

TEST_F(ActorStatesTest, AChannelThatRunsOutReportsOneRunsItsActionThenCompletes) {
    Actor* a = Spawn("Slime");
    HearChannel(a);
    Frames(1);
    int spawned = 0;
    a->ChgState("Skill");
    // The channel is charged while still in Skill; the clip end, called by hand below, moves on to
    // SkillLoop, where it runs.
    a->Skill_Loop()->SetProgress(0.05f, [&] { ++spawned; });
    a->OnAnimationEnd();
    EXPECT_EQ(Current(a), "SkillLoop");
    Frames(5);
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_EQ(spawned, 1);
    // Four is the start, at least one partial progress, the final 1 and the completion. The assert
    // also keeps the size() - 2 index below from wrapping.
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(heard.front(), "start:0.000000");
    EXPECT_EQ(heard[heard.size() - 2], "ing:1.000000");
    EXPECT_EQ(heard.back(), "done:0.000000");
}

TEST_F(ActorStatesTest, LeavingAChannelEarlyCancelsItWithoutItsAction) {
    Actor* a = Spawn("Slime");
    HearChannel(a);
    Frames(1);
    int spawned = 0;
    a->ChgState("Skill");
    // Five seconds cannot run out in the two frames below, so the completion heard can come only
    // from leaving the state.
    a->Skill_Loop()->SetProgress(5, [&] { ++spawned; });
    a->OnAnimationEnd();
    Frames(2);
    heard.clear();
    a->ChgState("Vertigo");
    EXPECT_EQ(spawned, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"done:0.000000"}));
}

TEST_F(ActorStatesTest, AStunDuringSkillDropsTheChargedChannelSoTheNextSkillCannotRunIt) {
    Actor* a = Spawn("Slime");
    HearChannel(a);
    Frames(1);
    int spawned = 0;
    a->ChgState("Skill");
    a->Skill_Loop()->SetProgress(0.05f, [&] { ++spawned; });
    heard.clear();
    // One hit with stun 10 is enough for Vertigo, and 1 damage out of 20 HP leaves the actor
    // alive. SkillLoop has not been entered yet, so the cancel has to happen on leaving Skill.
    a->Damage(nullptr, 1, 10);
    EXPECT_EQ(Current(a), "Vertigo");
    EXPECT_EQ(heard, (std::vector<std::string>{"done:0.000000"})) << "the bar is told to go";
    a->ChgState("Skill");  // a plain skill using the same state
    a->OnAnimationEnd();
    // Well past the 0.05 s of the dropped channel, so a leftover would have run its action by now.
    Frames(10);
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_EQ(spawned, 0);
}

TEST_F(ActorStatesTest, WithoutAnAttackClipTheActorIsBuiltAndAttackAndSkillPassOnNextFrame) {
    // Created before Spawn because the errors are logged while the actor is built.
    engine::LogCapture log;
    ActorSetup setup;
    setup.controller = "animations/t_noattack.json";
    Actor* a = Spawn("Caster", setup);
    ASSERT_NE(a, nullptr);
    int lines = 0;
    // The search is case-sensitive, so "Attack" cannot match inside the path "t_noattack"; the
    // line has to name the clip itself.
    for (auto& l : log.lines())
        lines += l.level == engine::LogLevel::Error && l.text.find("t_noattack") != std::string::npos &&
                 l.text.find("Attack") != std::string::npos;
    EXPECT_EQ(lines, 2) << "one for each of Attack and Skill";
    Frames(1);
    a->ChgState("Attack");
    EXPECT_EQ(Current(a), "Attack");
    Frames(1);
    EXPECT_EQ(Current(a), "Idle");
    a->ChgState("Skill");
    Frames(1);
    EXPECT_EQ(Current(a), "SkillLoop");
}

TEST_F(ActorStatesTest, TiredRestsForItsTimeThenIdles) {
    WriteState("data/state/Sleepy.json", R"("HP": 20, "restDuration": 0.1)");
    ActorSetup setup;
    setup.data = "data/state/Sleepy.json";
    Actor* a = Spawn("Toad", setup);
    Frames(1);
    a->ChgState("Tired");
    // An unset optional means the texts were never looked up, which differs from a lookup that
    // found none. The Sleepy asset gives no staminaTexts.
    EXPECT_FALSE(a->Tired()->_texts.has_value()) << "no text path: nothing read";
    int steps = 0;
    while (Current(a) == "Tired" && steps < 20) {
        a->FixedUpdate();
        ++steps;
    }
    EXPECT_EQ(steps, 6);
}

TEST_F(ActorStatesTest, AWaitObjectHoldsTheHeroAndLeavesADeadHeroAlone) {
    ActorSetup hero;
    hero.type = "Player";
    Actor* a = Spawn("Player", hero);
    a->gameObject()->setTag("Player");
    Frames(1);
    engine::GameObject* cutScene = engine::World::CreateGameObject("Cut");
    // Switched off before the component is added, so the first enable is the one the test makes
    // below.
    cutScene->SetActive(false);
    cutScene->AddComponent<StateMachine::WaitStateOnEnable>();
    cutScene->SetActive(true);
    EXPECT_EQ(Current(a), "Wait");
    cutScene->SetActive(false);
    EXPECT_EQ(Current(a), "Idle");
    // Both switches must leave Die alone: on would put a dead hero in Wait, and off would bring
    // him back to Idle.
    a->ChgState("Die");
    cutScene->SetActive(true);
    cutScene->SetActive(false);
    EXPECT_EQ(Current(a), "Die");
}

TEST_F(ActorStatesTest, TiredLinesAreReadOnceAndKeptAcrossALanguageChange) {
    // "Tips/Lines" names the key Lines in the table Tips, and its value is split at each '$' into
    // three lines.
    WriteData("Language/Content/zh/Tips.txt", "Lines:one$two$three\n");
    WriteState("data/state/Talky.json", R"("HP": 20, "staminaTexts": "Tips/Lines")");
    ActorSetup setup;
    setup.data = "data/state/Talky.json";
    Actor* a = Spawn("Toad", setup);
    Frames(1);
    a->ChgState("Tired");
    ASSERT_TRUE(a->Tired()->_texts.has_value());
    EXPECT_EQ(*a->Tired()->_texts, (std::vector<std::string>{"one", "two", "three"}));
    // With the table empty a second read would find nothing, so a size of 3 shows that the first
    // result was kept.
    LanguageManager::instance().textDic.clear();  // as after a switch to a language without the table
    a->ChgState("Tired");
    EXPECT_EQ(a->Tired()->_texts->size(), 3u);
}
