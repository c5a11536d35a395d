/*
 * Runs BranchTrigger in a test world, where rows of choices become buttons copied from a template
 * and the first button takes the focus one frame later. MakeList builds each list, and the tests
 * then press buttons, switch the list off and on, or destroy parts of it. The button template is
 * loaded by key through an asset batch that the list must release when it goes. The selected
 * object and the UIManager singleton are shared state, so the fixture resets them before each
 * test.
 */
#include <gtest/gtest.h>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/story/branch_trigger.h"
#include "support/world_fixture.h"

using engine::GameObject;

namespace {

class BranchTriggerTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UIManager::ResetForTests();
        engine::ui::EventSystem::current()->SetSelectedGameObject(nullptr);
        // The lists ask for the key "UIBranchButton", not for the file name. The image colour is
        // an uneven one, so a button that was not tinted can be told by its red of 0.2.
        WriteData("templates/ChoiceButton.json", R"({"key": "UIBranchButton", "root": {"name": "Choice", "components": [
            {"type": "RectTransform"}, {"type": "Image", "fields": {"color": [0.2, 0.3, 0.4, 1]}}, {"type": "Button"}],
            "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}})");
    }
    void TearDown() override {
        UIManager::ResetForTests();
        WorldTest::TearDown();
    }
    // A list with these rows, made as the scene would make it (fields first, then creation).
    BranchTrigger* MakeList(std::vector<BranchRow> rows, const std::string& key = "UIBranchButton") {
        // The object is inactive while the component is added, so the component's start-up waits
        // until the rows and the key are set. On an active object it could run with an empty list.
        // list_ points at the latest list only.
        list_ = engine::World::CreateGameObject("Choices");
        list_->SetActive(false);
        auto* t = list_->AddComponent<BranchTrigger>();
        t->branchs = std::move(rows);
        t->buttonPath = key;
        list_->SetActive(true);
        return t;
    }
    static GameObject* Selected() { return engine::ui::EventSystem::current()->currentSelectedGameObject(); }
    GameObject* list_ = nullptr;
};

TEST_F(BranchTriggerTest, RowsBecomeNamedLabelledTintedButtons) {
    int north = 0, stay = 0;
    std::vector<BranchRow> rows(2);
    rows[0].text = "Branch/GoNorth";
    rows[0].trigger.AddListener([&] { ++north; });
    rows[1].text = "Stay";
    rows[1].isTpCurrentScene = true;
    rows[1].trigger.AddListener([&] { ++stay; });
    BranchTrigger* t = MakeList(std::move(rows));

    ASSERT_EQ(t->buttons.size(), 2u);
    struct Expect {
        const char* name;
        const char* label;
        engine::Color color;
    };
    // The button's name is the part after the slash, so "Branch/GoNorth" gives "GoNorth", while
    // the label shows the text unchanged. Only the row with isTpCurrentScene set gets the tint;
    // the other keeps the template's colour.
    const Expect expected[] = {{"GoNorth", "Branch/GoNorth", {0.2f, 0.3f, 0.4f, 1}}, {"Stay", "Stay", BranchTrigger::tint}};
    for (std::size_t i = 0; i < 2; ++i) {
        GameObject* b = t->buttons[i]->gameObject();
        EXPECT_EQ(b->parent(), list_);
        EXPECT_EQ(b->name(), expected[i].name);
        EXPECT_EQ(b->GetComponentInChildren<engine::ui::Text>()->text, expected[i].label);
        engine::Color c = b->GetComponent<engine::ui::Image>()->color;
        EXPECT_FLOAT_EQ(c.r, expected[i].color.r);
        EXPECT_FLOAT_EQ(c.a, expected[i].color.a);
    }
    // Pressing only the second button shows that each one is wired to its own row: north must stay
    // at 0.
    t->buttons[1]->Press();
    EXPECT_EQ(north, 0);
    EXPECT_EQ(stay, 1);

    // Focus: one frame after the list shows, and again after it is switched off and on.
    EXPECT_EQ(Selected(), nullptr);
    Frames(1);
    EXPECT_EQ(Selected(), t->buttons[0]->gameObject());
    // The selection is moved away first; otherwise the check after the list is switched back on
    // would pass on the old selection.
    engine::ui::EventSystem::current()->SetSelectedGameObject(t->buttons[1]->gameObject());
    list_->SetActive(false);
    list_->SetActive(true);
    Frames(1);
    EXPECT_EQ(Selected(), t->buttons[0]->gameObject());

    // Refresh drops the destroyed button and does not build it again, so "Stay" moves from index 1
    // to index 0.
    engine::Destroy(t->buttons[0]->gameObject());
    Frames(1);
    t->Refresh();
    ASSERT_EQ(t->buttons.size(), 1u);
    EXPECT_EQ(t->buttons[0]->gameObject()->name(), "Stay");
}

TEST_F(BranchTriggerTest, EmptyListAndFailedLoadBuildNothingAndMoveNoFocus) {
    GameObject* elsewhere = engine::World::CreateGameObject("Elsewhere");
    // The focus starts on an unrelated object, so a list that wrongly took or cleared the focus
    // would show up in the last check.
    engine::ui::EventSystem::current()->SetSelectedGameObject(elsewhere);
    BranchTrigger* empty = MakeList({});
    EXPECT_TRUE(empty->buttons.empty());

    engine::LogCapture log;
    std::vector<BranchRow> rows(1);
    rows[0].text = "Go";
    BranchTrigger* failed = MakeList(std::move(rows), "NoSuchButton");
    EXPECT_TRUE(failed->buttons.empty());
    // list_ is the failed list by now, since the second MakeList replaced the pointer to the empty
    // one.
    EXPECT_EQ(list_->childCount(), 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "'NoSuchButton' did not load"));
    // Two frames are more than the single frame a working list needs to take the focus.
    Frames(2);
    EXPECT_EQ(Selected(), elsewhere);
}

TEST_F(BranchTriggerTest, TheLoadIsReleasedWhenTheListGoes) {
    std::vector<BranchRow> rows(1);
    rows[0].text = "Go";
    BranchTrigger* t = MakeList(std::move(rows));
    // The shared handle is copied so that the batch can still be asked for its state after the
    // component that held it is gone.
    std::shared_ptr<engine::AssetBatch> handle = t->_loadHandle;
    ASSERT_TRUE(handle && handle->allLoaded());
    engine::Destroy(list_);
    Frames(1);
    EXPECT_TRUE(handle->released());
}

TEST_F(BranchTriggerTest, CloseWithNoPanelOpenDoesNothing) {
    BranchTrigger* t = MakeList({});
    t->close();
    EXPECT_EQ(UIManager::instance().getTopUI(), nullptr);
}

}  // namespace
