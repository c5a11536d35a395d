/*
 * Plays a small dialogue graph through the shipped panel template, from the first line to the end
 * of the run. Pressing the continue button or a choice advances the runner, and the panel shows
 * the next node within the same call, so no test needs to run a frame. Texts that are localisation
 * paths are looked up, and other texts are shown as they are. The callback given to StartDialogue
 * reports true for a graph that was played to its end and false for one that could not go on.
 */
#include <gtest/gtest.h>

#include "engine/assets/template.h"
#include "engine/scene/scene_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game/framework/Localization/language_manager.h"
#include "game/story/dialogue_panel.h"
#include "support/world_fixture.h"

using engine::GameObject;
using engine::story::DialogueRunner;

namespace {

class DialoguePanelTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        LanguageManager::ResetForTests();
        WriteData("dialogues/Ask.json", R"({"start": "a", "nodes": [
            {"id": "a", "kind": "say", "speaker": "Elder", "text": "UI/SkipStory", "next": "b"},
            {"id": "b", "kind": "choice", "choices": [{"text": "UI/Yes", "next": "c"}, {"text": "plain words", "next": "d"}]},
            {"id": "c", "kind": "say", "speaker": "Elder", "text": "yes said"},
            {"id": "d", "kind": "say", "speaker": "Elder", "text": "no said"}]})");
        // The graph has to be loaded before UseRealAssets changes the data folder, because it was
        // written to the test's own folder. The panel template below comes from the real assets.
        auto graph = engine::AssetStore::Load<engine::story::DialogueGraph>("dialogues/Ask.json");
        UseRealAssets();
        GameObject* canvas = engine::World::CreateGameObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        GameObject* copy = engine::Instantiate(*engine::AssetStore::Load<engine::Template>("templates/DialoguePanel.json"), canvas);
        panel_ = copy->GetComponent<DialoguePanel>();
        // The runner sits on its own object and is never handed to the panel here; the panel has
        // to react to it without being wired up.
        runner_ = engine::World::CreateGameObject("Elder")->AddComponent<DialogueRunner>();
        runner_->graph = graph;
    }
    void TearDown() override {
        LanguageManager::ResetForTests();
        WorldTest::TearDown();
    }
    static GameObject* Selected() { return engine::ui::EventSystem::current()->currentSelectedGameObject(); }
    std::vector<std::string> ChoiceLabels() const {
        std::vector<std::string> out;
        // Buttons of an earlier node stay among the children until their destruction is carried
        // out. No frame runs in these tests, so those already on their way out are skipped.
        for (auto& c : panel_->choiceList->children())
            if (!c->isDestroying()) out.push_back(c->GetComponentInChildren<engine::ui::Text>(true)->text);
        return out;
    }
    DialoguePanel* panel_ = nullptr;
    DialogueRunner* runner_ = nullptr;
};

TEST_F(DialoguePanelTest, LinesAndChoicesShowLocalisedAndTheButtonsDriveTheGraph) {
    ASSERT_NE(panel_, nullptr);
    EXPECT_FALSE(panel_->box->activeSelf());
    // Collecting the answers in a list shows a callback that ran twice, which a single bool would
    // hide.
    std::vector<bool> finished;
    runner_->StartDialogue([&](bool ok) { finished.push_back(ok); });
    EXPECT_TRUE(panel_->box->activeSelf());
    EXPECT_EQ(panel_->speakerText->text, "Elder");
    // The expected text is looked up in the same way as the panel does it, so the test does not
    // depend on the wording or the language.
    EXPECT_EQ(panel_->lineText->text, LanguageManager::instance().getTextByFullPath("UI/SkipStory"));
    EXPECT_EQ(Selected(), panel_->continueButton->gameObject());

    panel_->continueButton->Press();
    // Continue is hidden while a choice is open, since only a choice can lead on, and the focus
    // moves to the first choice.
    EXPECT_FALSE(panel_->continueButton->gameObject()->activeSelf());
    EXPECT_EQ(ChoiceLabels(), (std::vector<std::string>{LanguageManager::instance().getTextByFullPath("UI/Yes"), "plain words"}));
    EXPECT_EQ(Selected(), panel_->choiceList->GetChild(0));

    // The second choice leads to node "d", so "no said" proves that the button follows its own
    // branch and not the first one.
    panel_->choiceList->GetChild(1)->GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(panel_->lineText->text, "no said");
    EXPECT_TRUE(ChoiceLabels().empty());
    // Node "d" has no next, so this press ends the graph.
    panel_->continueButton->Press();
    EXPECT_FALSE(panel_->box->activeSelf());
    EXPECT_EQ(finished, std::vector<bool>{true});
}

TEST_F(DialoguePanelTest, ChoicesWithoutTheirButtonTemplateEndTheGraph) {
    engine::LogCapture log;
    panel_->choiceButtonKey = "NoSuchButton";
    std::vector<bool> finished;
    runner_->StartDialogue([&](bool ok) { finished.push_back(ok); });
    // The press leads from the line to the choice node. With no button template there would be
    // nothing left to press, so the run is ended with false instead of hanging with the box open.
    panel_->continueButton->Press();
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_FALSE(panel_->box->activeSelf());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "'NoSuchButton' did not load"));
}

}  // namespace
