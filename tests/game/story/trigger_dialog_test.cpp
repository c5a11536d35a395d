/*
 * Walks a hero through dialogue zones and checks which graph the TalkController holds, whether it
 * runs, and whether the interact button and the zone's prompt show. Entering a zone makes its
 * graph current, an action message starts the current graph, and leaving or destroying the zone
 * clears it. The hero is moved by setting his position and then stepping the physics, since zones
 * learn of him only through overlaps found in a step.
 */
#include <gtest/gtest.h>

#include "engine/story/dialogue_view.h"
#include "game/framework/msg_core.h"
#include "game/presentation/ui/ui_button_interact.h"
#include "game/story/talk_controller.h"
#include "game/story/trigger_dialog.h"
#include "tests/engine/physics/physics_fixture.h"

using engine::GameObject;
using engine::story::DialogueRunner;
using MsgFramework::MsgCore;

namespace {

class LineCounter : public engine::story::DialogueView {
public:
    // The zone graph has one line, so this equals the number of times a graph was started.
    int lines = 0;
    void ShowLine(DialogueRunner&, const std::string&, const std::string&) override { ++lines; }
    void ShowChoices(DialogueRunner&, const std::vector<std::string>&) override {}
};

class TriggerDialogTest : public physics_testing::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        MsgCore<float>::ClearForTests();
        WriteData("dialogues/Zone.json", R"({"start": "a", "nodes": [{"id": "a", "kind": "say", "text": "Story/Hi"}]})");
        talk_ = World("Talk")->AddComponent<TalkController>();
        view_ = World("View")->AddComponent<LineCounter>();
        button_ = World("Interact")->AddComponent<UIButtonInteract>();
        // Starts ten units to the left, outside every zone that the tests build.
        hero_ = Make("Hero", {-10, 0});
        hero_->setTag("Player");
        Body(hero_, engine::RigidbodyType2D::Kinematic);
        Box(hero_, {0.5f, 0.5f});
    }
    void TearDown() override {
        // Drops the listeners before the base fixture takes the world down.
        MsgCore<float>::ClearForTests();
        PhysicsTest::TearDown();
    }
    GameObject* World(const char* name) { return engine::World::CreateGameObject(name); }
    // A 2x2 zone with a prompt child; without a graph when asked.
    TriggerDialog* Zone(const char* name, engine::Vec2 at, bool withGraph = true) {
        GameObject* z = Make(name, at);
        // Inactive until the collider, graph and prompt child exist, so the zone finds them all
        // when it wakes.
        z->SetActive(false);
        Box(z, {2, 2});
        auto* runner = z->AddComponent<DialogueRunner>();
        if (withGraph) runner->graph = engine::AssetStore::Load<engine::story::DialogueGraph>("dialogues/Zone.json");
        auto* zone = z->AddComponent<TriggerDialog>();
        World("Prompt")->SetParent(z);
        z->Find("Prompt")->AddComponent<UIPopEffect>();
        z->SetActive(true);
        return zone;
    }
    void MoveHero(engine::Vec2 at) {
        hero_->setPosition(at);
        // Lets the physics see the new position and report the entry or exit before the test
        // checks.
        Steps(2);
    }
    static void PressAction() { MsgCore<float>::Invoke(MsgFramework::MsgTopic::Input, MsgFramework::MsgEvent::Action, 1.0f); }
    DialogueRunner* Current() const { return talk_->dialogueTree.get(); }
    static DialogueRunner* Graph(TriggerDialog* z) { return z->GetComponent<DialogueRunner>(); }

    TalkController* talk_ = nullptr;
    LineCounter* view_ = nullptr;
    UIButtonInteract* button_ = nullptr;
    GameObject* hero_ = nullptr;
};

TEST_F(TriggerDialogTest, OverlappingZonesFollowTheLastEntryAndTheFirstExit) {
    TriggerDialog* a = Zone("A", {0, 0});
    TriggerDialog* b = Zone("B", {1.5f, 0});
    Steps(1);
    EXPECT_FALSE(button_->gameObject()->activeSelf());
    EXPECT_FALSE(a->gameObject()->Find("Prompt")->activeSelf());

    // The hero is 0.5 wide and so covers -1.05 to -0.55. A covers -1 to 1 and B 0.5 to 2.5, so he
    // touches only A.
    MoveHero({-0.8f, 0});
    EXPECT_EQ(Current(), Graph(a));
    EXPECT_TRUE(button_->gameObject()->activeSelf());
    EXPECT_TRUE(a->gameObject()->Find("Prompt")->activeSelf());
    PressAction();
    EXPECT_TRUE(Graph(a)->isRunning());
    EXPECT_TRUE(talk_->isOpen());

    MoveHero({0.75f, 0});  // in both
    EXPECT_EQ(Current(), Graph(b));
    PressAction();
    EXPECT_TRUE(Graph(b)->isRunning());

    MoveHero({2, 0});  // out of A, still in B
    // Any exit clears the current graph, even B's while the hero still stands in B. To talk again
    // he has to enter a zone anew.
    EXPECT_EQ(Current(), nullptr);
    EXPECT_FALSE(Graph(a)->isRunning());
    EXPECT_TRUE(Graph(b)->isRunning()) << "leaving A stops only A's graph";
    EXPECT_FALSE(button_->gameObject()->activeSelf());
    EXPECT_FALSE(talk_->isOpen());
}

// All three zones listen to the same action message, but the hero stands only in A. One shown line
// proves that the listeners together started the graph once and not three times.
TEST_F(TriggerDialogTest, OnePressReachesEveryZoneButStartsTheGraphOnce) {
    TriggerDialog* a = Zone("A", {0, 0});
    Zone("B", {10, 0});
    Zone("C", {20, 0});
    MoveHero({0, 0});
    PressAction();
    EXPECT_EQ(view_->lines, 1);
    EXPECT_TRUE(Graph(a)->isRunning());
}

TEST_F(TriggerDialogTest, OtherCollidersAndZonesWithoutGraphChangeNothing) {
    engine::LogCapture log;
    Zone("A", {0, 0});
    TriggerDialog* empty = Zone("Empty", {10, 0}, false);
    // A moving body without the Player tag; in A it must not count as the hero.
    GameObject* slime = Make("Slime", {-10, 5});
    Body(slime, engine::RigidbodyType2D::Kinematic);
    Box(slime, {0.5f, 0.5f});
    Steps(1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Empty: the dialogue zone has no dialogue graph"));
    slime->setPosition({0, 0});
    Steps(2);
    EXPECT_EQ(Current(), nullptr);
    // Here the visitor is right but the zone has no graph, so neither the button nor the prompt
    // may appear.
    MoveHero({10, 0});
    EXPECT_EQ(Current(), nullptr);
    EXPECT_FALSE(button_->gameObject()->activeSelf());
    EXPECT_FALSE(empty->gameObject()->Find("Prompt")->activeSelf());
}

TEST_F(TriggerDialogTest, ZoneDestroyedWithTheHeroInsideClearsTheCurrentGraph) {
    TriggerDialog* a = Zone("A", {0, 0});
    MoveHero({0, 0});
    PressAction();
    ASSERT_EQ(Current(), Graph(a));
    // The hero never leaves in this case, so the clean-up has to come from the zone's destruction.
    engine::Destroy(a->gameObject());
    Steps(2);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_FALSE(button_->gameObject()->activeSelf());
    PressAction();  // the destroyed zone no longer listens
    // Still the one line from the press before the destruction.
    EXPECT_EQ(view_->lines, 1);
}

}  // namespace
