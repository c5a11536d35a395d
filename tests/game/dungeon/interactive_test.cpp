/*
 * Tests objects the hero can use by standing in their zone: the prompt and button on entry, the
 * cool-down between uses, and the block while a panel is open. The fixture sets up one shared
 * button and one tagged hero, and a listener on the object's event counts uses, so a test reads
 * success or refusal from the counter. Entry and exit are sent by hand, and a press is a call to
 * CallAction.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider2d.h"
#include "game/dungeon/encounters/interactive.h"
#include "game/presentation/ui/ui_button_interact.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/presentation/ui/ui_base.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

class InteractiveTest : public testing_support::WorldTest {
protected:
    Interactive* Make(const char* name, bool touchAction = false) {
        GameObject* o = World::CreateGameObject(name);
        o->SetActive(false);
        World::CreateGameObject("Prompt")->SetParent(o);
        auto* i = o->AddComponent<Interactive>();
        i->isTouchAction = touchAction;
        // The listener holds a pointer to the fixture, and all objects made in one test add to the
        // same counter.
        i->m_Trigger.AddListener([this] { ++used; });
        o->SetActive(true);
        return i;
    }
    void SetUp() override {
        WorldTest::SetUp();
        button = World::CreateGameObject("InteractButton")->AddComponent<UIButtonInteract>();
        hero = World::CreateGameObject("Player");
        hero->setTag("Player");
        heroCollider = hero->AddComponent<BoxCollider2D>();
    }
    static void Enter(Interactive* i, Collider2D* c) { static_cast<Component*>(i)->OnTriggerEnter2D(c); }
    static void Leave(Interactive* i, Collider2D* c) { static_cast<Component*>(i)->OnTriggerExit2D(c); }

    UIButtonInteract* button = nullptr;
    GameObject* hero = nullptr;
    Collider2D* heroCollider = nullptr;
    int used = 0;
};

TEST_F(InteractiveTest, PressesInsideInteractOnceAPerCoolDown) {
    Interactive* chest = Make("Chest");
    Frames(2);
    EXPECT_FALSE(chest->gameObject()->Find("Prompt")->activeSelf());
    chest->CallAction();
    EXPECT_EQ(used, 0) << "outside the zone";
    // The press outside the zone started no cool-down, which is why the first press after this
    // entry counts at once.
    Enter(chest, heroCollider);
    EXPECT_TRUE(chest->gameObject()->Find("Prompt")->activeSelf());
    EXPECT_TRUE(button->gameObject()->activeSelf());
    chest->CallAction();
    // The press at frame 60 falls within the cool-down and is lost, not stored for later; by frame
    // 185 the object is ready again.
    Frames(60);
    chest->CallAction();
    EXPECT_EQ(used, 1);
    Frames(125);
    chest->CallAction();
    EXPECT_EQ(used, 2);
}

TEST_F(InteractiveTest, TouchActionInteractsOnEntryButNotAgainWithinTheCoolDown) {
    Interactive* pad = Make("Pad", true);
    Frames(2);
    Enter(pad, heroCollider);
    EXPECT_EQ(used, 1);
    // Leaving the zone does not clear the cool-down, so stepping off and on again cannot repeat
    // the use.
    Leave(pad, heroCollider);
    Enter(pad, heroCollider);
    EXPECT_EQ(used, 1);
}

TEST_F(InteractiveTest, LeavingOneOfTwoOverlappingZonesHidesTheButton) {
    Interactive* a = Make("A");
    Interactive* b = Make("B");
    Frames(2);
    Enter(a, heroCollider);
    Enter(b, heroCollider);
    Leave(a, heroCollider);
    // Both zones share the one button, and leaving A hides it even though B still counts the hero
    // as inside.
    EXPECT_FALSE(button->gameObject()->activeSelf());
    EXPECT_TRUE(b->isTouched);
}

TEST_F(InteractiveTest, AnOpenPanelStopsTheInteractionWithoutStartingTheCoolDown) {
    Interactive* chest = Make("Chest");
    Frames(2);
    Enter(chest, heroCollider);
    auto* panel = World::CreateGameObject("APanel")->AddComponent<UIBase>();
    // Any entry in this list counts as an open panel. The manager is a shared instance, so the
    // list is emptied again below.
    UIManager::instance().openedUI.emplace_back(panel);
    chest->CallAction();
    EXPECT_EQ(used, 0);
    // A value of zero or less means ready; no frame passes before the second press, so a cool-down
    // started by the refused one would make it fail.
    EXPECT_LE(chest->cur_interval, 0);
    UIManager::instance().openedUI.clear();
    chest->CallAction();
    EXPECT_EQ(used, 1);
}

}  // namespace
