/*
 * Drives cut-scenes from StoryTrigger through StoryManager to a TimelinePlayer and checks what a
 * show takes over and hands back: the hero's input, the cinematic bars and the skip button. The
 * triggers write their end and black-fade events into one shared list, so a test compares both
 * which events came and in what order. Other tests cover refused, chained, delayed and skipped
 * shows. The manager needs a frame to find the hero, so most tests add one and run a frame before
 * they start a trigger.
 */
#include <gtest/gtest.h>

#include "engine/core/lifecycle.h"
#include "engine/core/time.h"
#include "engine/story/dialogue_view.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/actors/input_handler.h"
#include "game/framework/msg_core.h"
#include "game/presentation/effects/effect_manager.h"
#include "game/presentation/ui/cinematic_bars.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/story/story_manager.h"
#include "game/story/story_trigger.h"
#include "game/story/talk_controller.h"
#include "support/world_fixture.h"

using engine::GameObject;
using engine::story::PlayState;
using engine::story::TimelinePlayer;
using MsgFramework::MsgCore;

namespace {

// The hero's input switch, as the cut-scenes see it.
class HeroInputProbe : public engine::Component, public Input::InputHandler {
public:
    // Starts as true so that a show switching the input off is visible.
    bool working = true;
    void Working(bool w) override { working = w; }
    engine::Vec2 GetMove() override { return {}; }
    std::vector<engine::Ref<Skill>>* GetSkillInputs() override { return nullptr; }
    bool GetInputAttack() override { return false; }
};

class QuietView : public engine::story::DialogueView {
public:
    void ShowLine(engine::story::DialogueRunner&, const std::string&, const std::string&) override {}
    void ShowChoices(engine::story::DialogueRunner&, const std::vector<std::string>&) override {}
};

class StoryManagerTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UIManager::ResetForTests();
        MsgCore<float>::ClearForTests();
        // One second without tracks: the show is over after 60 frames, which is why the tests run
        // 70 to get past its end.
        WriteData("timelines/Cut.json", R"({"duration": 1, "tracks": []})");
        WriteData("dialogues/Talk.json", R"({"start": "a", "nodes": [{"id": "a", "kind": "say", "text": "x"}]})");
        // A minimal stand-alone panel under the name that the skip message opens; the last test
        // replaces it with the shipped one.
        WriteData("templates/SkipStoryPanel.json", R"({"labels": ["UIPanel"], "root": {"name": "SkipStoryPanel",
            "components": [{"type": "RectTransform"}, {"type": "UIBase"}]}})");
        GameObject* canvas = Make("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        GameObject* barsObject = Make("Bars", canvas);
        // Inactive until the rect transform and the duration are set, so the component doesn't
        // wake up half configured.
        barsObject->SetActive(false);
        barsObject->AddComponent<engine::ui::RectTransform>();
        bars_ = barsObject->AddComponent<CinematicBars>();
        // No animation time, so the bars reach their target height within the few frames a test
        // waits.
        bars_->duration = 0;
        barsObject->SetActive(true);
        skipButton_ = Make("Button-Skip", canvas);
        Make("Effects")->AddComponent<EffectManager>();
        talk_ = Make("Talk")->AddComponent<TalkController>();
        Make("View")->AddComponent<QuietView>();
        runner_ = Make("Elder")->AddComponent<engine::story::DialogueRunner>();
        runner_->graph = engine::AssetStore::Load<engine::story::DialogueGraph>("dialogues/Talk.json");
        manager_ = Make("Story")->AddComponent<StoryManager>();
        a_ = Director("A");
        b_ = Director("B");
    }
    void TearDown() override {
        MsgCore<float>::ClearForTests();
        UIManager::ResetForTests();
        // An open skip panel sets the time scale to 0; a test that ends with it open would leave
        // time stopped for the next one.
        engine::Time::setTimeScale(1);
        WorldTest::TearDown();
    }
    GameObject* Make(const char* name, GameObject* parent = nullptr) { return engine::World::CreateGameObject(name, parent); }
    TimelinePlayer* Director(const char* name) {
        auto* d = Make(name)->AddComponent<TimelinePlayer>();
        d->timeline = engine::AssetStore::Load<engine::story::Timeline>("timelines/Cut.json");
        return d;
    }
    HeroInputProbe* AddHero() {
        GameObject* hero = Make("Player");
        hero->setTag("Player");
        return hero->AddComponent<HeroInputProbe>();
    }
    // Builds a trigger whose events all go to ends_: the director's name for onEnd and fixed words
    // for the two black events. The onEnd listener dereferences the director, so a trigger made
    // with null must not reach its end.
    StoryTrigger* Trigger(TimelinePlayer* director, bool once = false, bool black = false) {
        auto* t = Make("Trigger")->AddComponent<StoryTrigger>();
        t->director = director;
        t->once = once;
        t->blackEnter = black;
        t->onEnd.AddListener([this, director] { ends_.push_back(director->gameObject()->name()); });
        t->onBlackStartEvent.AddListener([this] { ends_.push_back("black start"); });
        t->onBlackEndEvent.AddListener([this] { ends_.push_back("black end"); });
        return t;
    }
    float BarHeight() const { return bars_->_topBar->sizeDelta.y; }

    CinematicBars* bars_ = nullptr;
    GameObject* skipButton_ = nullptr;
    TalkController* talk_ = nullptr;
    engine::story::DialogueRunner* runner_ = nullptr;
    StoryManager* manager_ = nullptr;
    TimelinePlayer* a_ = nullptr;
    TimelinePlayer* b_ = nullptr;
    std::vector<std::string> ends_;
};

TEST_F(StoryManagerTest, ShowTakesInputBarsAndSkipButtonAndGivesThemBack) {
    HeroInputProbe* hero = AddHero();
    // Gives the manager the frame in which it finds the hero and becomes ready.
    Frames(1);
    ASSERT_TRUE(manager_->ready());
    EXPECT_FALSE(skipButton_->activeSelf());
    hero->working = false;  // off before the cut-scene: on after it
    Trigger(a_)->StartStory();
    EXPECT_TRUE(manager_->isShowing);
    EXPECT_FALSE(hero->working);
    EXPECT_TRUE(skipButton_->activeSelf());
    Frames(2);
    EXPECT_FLOAT_EQ(BarHeight(), bars_->height);
    // With the two frames above this makes 72, or 1.2 s, so the one-second timeline has ended by
    // itself.
    Frames(70);
    EXPECT_FALSE(manager_->isShowing);
    EXPECT_TRUE(hero->working);
    EXPECT_FALSE(skipButton_->activeSelf());
    EXPECT_FLOAT_EQ(BarHeight(), 0);
    EXPECT_EQ(ends_, std::vector<std::string>{"A"});
}

TEST_F(StoryManagerTest, TwoTriggersInOneFrameAndAOnceTriggerThatWasDropped) {
    AddHero();
    Frames(1);
    StoryTrigger* first = Trigger(a_);
    StoryTrigger* second = Trigger(b_, true);
    first->StartStory();
    // Refused because the first show already runs: B's player stays stopped and no request is
    // queued.
    second->StartStory();
    EXPECT_EQ(a_->state(), PlayState::Playing);
    EXPECT_EQ(b_->state(), PlayState::Stopped);
    Frames(70);
    // The refused start has already used up the once trigger, so this second try does nothing
    // either, although no show is running now. The 70 frames after it would be enough for B to end
    // and be listed.
    second->StartStory();
    Frames(70);
    EXPECT_EQ(ends_, std::vector<std::string>{"A"});
}

TEST_F(StoryManagerTest, BlackStarts) {
    AddHero();
    Frames(1);
    WriteData("timelines/Long.json", R"({"duration": 3, "tracks": []})");
    // Three seconds keep the first show running through the whole fade of the second request; a
    // one-second show would end at 2.5 s, before that fade is over.
    a_->timeline = engine::AssetStore::Load<engine::story::Timeline>("timelines/Long.json");
    // From idle: the cut-scene starts after 1.5 s of fading and holding, and ends with a fade.
    Trigger(a_, false, true)->StartStory();
    // At 1 s the screen is already black and the event has fired, but the show itself waits until
    // 1.5 s.
    Frames(60);
    EXPECT_FALSE(manager_->isShowing);
    EXPECT_EQ(ends_, std::vector<std::string>{"black start"});
    Frames(40);  // 1.67 s
    EXPECT_TRUE(manager_->isShowing);
    // A black start while it shows: the fade and its black event, no cut-scene, no closing fade.
    Trigger(b_, false, true)->StartStory();
    Frames(100);  // 3.3 s: its fade is over, the first still shows
    EXPECT_TRUE(manager_->isShowing);
    EXPECT_EQ(b_->state(), PlayState::Stopped);
    Frames(150);  // 5.8 s: the first ended at 4.5 s, its closing fade went black at 5 s
    // The first "black start" and the "black end" belong to A, the second "black start" to B.
    // There is no "A" in the list: a show with a black start reports its end through the black
    // event, not through onEnd.
    EXPECT_EQ(ends_, (std::vector<std::string>{"black start", "black start", "black end"}));
}

TEST_F(StoryManagerTest, SkipOpensThePanelAndTheConfirmationEndsTheShowAsANaturalEnd) {
    HeroInputProbe* hero = AddHero();
    Frames(1);
    // Sends the skip message directly, with 1 as the value of a pressed button, so no input device
    // is needed.
    auto press = [] { MsgCore<float>::Invoke(MsgFramework::MsgTopic::Input, MsgFramework::MsgEvent::Skip, 1.0f); };
    press();
    EXPECT_EQ(UIManager::instance().getTopUI(), nullptr) << "no skip outside a show";
    StoryTrigger* t = Trigger(a_);
    t->StartStory();
    // Makes the runner the current dialogue, so the skip has a running graph to end along with the
    // show.
    talk_->dialogueTree = runner_;
    runner_->StartDialogue();
    Frames(10);
    press();
    ASSERT_NE(UIManager::instance().getTopUI(), nullptr);
    // Opening the panel freezes game time, so the cut-scene can't end behind it.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The same call that the panel's confirmation leads to; it must release everything that a
    // natural end releases and fire onEnd once.
    t->SkipStory();
    UIManager::instance().Close(UIType::Empty);
    EXPECT_FALSE(manager_->isShowing);
    EXPECT_TRUE(hero->working);
    EXPECT_FALSE(skipButton_->activeSelf());
    EXPECT_FALSE(runner_->isRunning());
    EXPECT_EQ(ends_, std::vector<std::string>{"A"});
    a_->Stop();  // the old player again: nothing more
    EXPECT_EQ(ends_, std::vector<std::string>{"A"});
}

TEST_F(StoryManagerTest, EndEventThatStartsAnotherShowLeavesItWhole) {
    AddHero();
    Frames(1);
    // Created before the first trigger because the first one's end listener captures it.
    StoryTrigger* next = Trigger(b_);
    StoryTrigger* first = Trigger(a_);
    // Added after the fixture's own listener, so "A" is recorded before B starts. B therefore
    // starts while A's end is still being handled, and the rest of that handling must not clear
    // the new show's director or hide its skip button.
    first->onEnd.AddListener([next] { next->StartStory(); });
    first->StartStory();
    // A ends after about 60 frames, so B is still in its first second here.
    Frames(70);
    EXPECT_TRUE(manager_->isShowing);
    EXPECT_EQ(manager_->_curDirector.get(), b_);
    EXPECT_TRUE(skipButton_->activeSelf());
    // Plays A directly, without a trigger, so its stop is not one the manager is waiting for.
    a_->Play();
    a_->Stop();  // a stop of the earlier player is not the running show's
    EXPECT_TRUE(manager_->isShowing);
    manager_->SkipShow();  // the chained show can be skipped, and it ends
    EXPECT_FALSE(manager_->isShowing);
    EXPECT_FALSE(skipButton_->activeSelf());
    EXPECT_EQ(ends_, (std::vector<std::string>{"A", "B"}));
}

TEST_F(StoryManagerTest, ShowAskedForBeforeTheHeroIsFoundWaitsForIt) {
    // No hero exists yet. The show is claimed at once, so isShowing is true, but the player isn't
    // started.
    Trigger(a_)->StartStory();
    Frames(1);
    EXPECT_TRUE(manager_->isShowing);
    EXPECT_EQ(a_->state(), PlayState::Stopped) << "waits for the hero";
    HeroInputProbe* hero = AddHero();
    // 0.2 s, enough for the manager to notice the new hero and start the waiting show.
    Frames(12);
    EXPECT_EQ(a_->state(), PlayState::Playing);
    EXPECT_FALSE(hero->working);
    EXPECT_TRUE(skipButton_->activeSelf());
}

TEST_F(StoryManagerTest, TriggerWithoutDirectorAndBlackStartWithoutEffects) {
    AddHero();
    Frames(1);
    engine::LogCapture log;
    // A trigger without a director logs an error and claims no show, so later triggers aren't
    // blocked.
    Trigger(nullptr)->StartStory();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no timeline player"));
    EXPECT_FALSE(manager_->isShowing);

    engine::Destroy(EffectManager::instance->gameObject());
    // Destruction takes effect over the next frame.
    Frames(1);
    Trigger(a_, false, true)->StartStory();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no fades"));
    // Without fades the show begins at once instead of after 1.5 s, and both black events still
    // fire, so listeners that depend on them aren't left waiting.
    EXPECT_TRUE(manager_->isShowing);
    Frames(70);
    EXPECT_EQ(ends_, (std::vector<std::string>{"black start", "black end"}));
}

}  // namespace

namespace {
TEST_F(StoryManagerTest, ShippedSkipPanelYesEndsTheShowAndCloses) {
    AddHero();
    Frames(1);
    // Switches after SetUp, so the panel comes from the shipped template and not from the one
    // SetUp wrote; the UI manager is reset to start over with it.
    UseRealAssets();
    UIManager::ResetForTests();
    Trigger(a_)->StartStory();
    MsgCore<float>::Invoke(MsgFramework::MsgTopic::Input, MsgFramework::MsgEvent::Skip, 1.0f);
    UIBase* panel = UIManager::instance().getTopUI();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameObject()->name(), "SkipStoryPanel");
    // Game time is frozen while the panel is open, so its animation can't depend on scaled time.
    Frames(30);  // the panel pops in on the real clock
    // Goes through the button itself, so the wiring stored in the shipped panel is tested too,
    // unlike a direct SkipStory call.
    panel->gameObject()->Find("Window/Yes")->GetComponent<engine::ui::Button>()->Press();
    EXPECT_FALSE(manager_->isShowing);
    EXPECT_EQ(ends_, std::vector<std::string>{"A"});
    EXPECT_EQ(UIManager::instance().getTopUI(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}
}  // namespace
