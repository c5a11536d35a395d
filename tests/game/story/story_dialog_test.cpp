/*
 * Checks how a timeline and the dialogue that its control clip starts wait for each other. The
 * clip runs from 0.2 s to 0.5 s of a one-second cut-scene and is bound to an object that holds
 * both the graph runner and the StoryDialog. A dialogue still running at the clip's end pauses the
 * director until it finishes; one that finished earlier makes the director stop at the clip's end.
 * Time advances in frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include "engine/story/dialogue_view.h"
#include "game/story/story_dialog.h"
#include "game/story/talk_controller.h"
#include "support/world_fixture.h"

using engine::story::DialogueRunner;
using engine::story::PlayState;
using engine::story::TimelinePlayer;

namespace {

class SilentView : public engine::story::DialogueView {
public:
    void ShowLine(DialogueRunner&, const std::string&, const std::string&) override {}
    void ShowChoices(DialogueRunner&, const std::vector<std::string>&) override {}
};

class StoryDialogTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        WriteData("dialogues/Talk.json", R"({"start": "a", "nodes": [{"id": "a", "kind": "say", "text": "Story/Hi"}]})");
        WriteData("timelines/Cut.json",
                  R"({"duration": 1, "tracks": [{"type": "control", "bind": "Talk", "clips": [{"start": 0.2, "end": 0.5}]}]})");
        talk_ = engine::World::CreateGameObject("Talk Controller")->AddComponent<TalkController>();
        engine::World::CreateGameObject("View")->AddComponent<SilentView>();
        engine::GameObject* holder = engine::World::CreateGameObject("Talk");
        // Kept inactive while its parts are added, so the graph, the timeline and the director are
        // all in place before the object is first activated.
        holder->SetActive(false);
        runner_ = holder->AddComponent<DialogueRunner>();
        runner_->graph = engine::AssetStore::Load<engine::story::DialogueGraph>("dialogues/Talk.json");
        dialog_ = holder->AddComponent<StoryDialog>();
        director_ = engine::World::CreateGameObject("Director")->AddComponent<TimelinePlayer>();
        director_->timeline = engine::AssetStore::Load<engine::story::Timeline>("timelines/Cut.json");
        director_->bindings = {{"Talk", holder}};
        // Counts stops instead of setting a flag, so a cut-scene that ended twice would be
        // noticed.
        director_->stopped.Add(director_, [this](TimelinePlayer*) { ++stops_; });
        dialog_->director = director_;
        holder->SetActive(true);
    }
    TalkController* talk_ = nullptr;
    DialogueRunner* runner_ = nullptr;
    StoryDialog* dialog_ = nullptr;
    TimelinePlayer* director_ = nullptr;
    int stops_ = 0;
};

TEST_F(StoryDialogTest, DialogueThatOutlastsItsClipHoldsTheCutScene) {
    director_->Play();
    Frames(15);  // 0.25 s: the clip started the graph
    EXPECT_EQ(talk_->dialogueTree.get(), runner_);
    EXPECT_TRUE(talk_->isOpen());
    // 45 frames make 0.75 s, well past 0.5 s, yet the one-line dialogue is still waiting for
    // Continue.
    Frames(30);  // past the clip's end
    EXPECT_EQ(director_->state(), PlayState::Paused);
    runner_->Continue();  // the dialogue ends
    EXPECT_EQ(director_->state(), PlayState::Playing);
    EXPECT_EQ(talk_->dialogueTree.get(), nullptr);
    // About half a second of the timeline is left after the pause; 40 frames are 0.67 s.
    Frames(40);
    EXPECT_EQ(director_->state(), PlayState::Stopped);
    EXPECT_EQ(stops_, 1);
}

TEST_F(StoryDialogTest, DialogueThatEndsInsideItsClipEndsTheCutSceneAtTheClipsEnd) {
    director_->Play();
    Frames(15);
    // The graph has a single node, so one Continue ends it at 0.25 s, inside the clip. The
    // director must neither pause nor stop yet.
    runner_->Continue();
    EXPECT_EQ(director_->state(), PlayState::Playing);
    Frames(10);  // 0.42 s
    EXPECT_EQ(stops_, 0);
    Frames(8);  // 0.55 s
    EXPECT_EQ(director_->state(), PlayState::Stopped);
    EXPECT_EQ(stops_, 1);
    // Tells a stop at the clip's end from a run to the full second, which would also leave the
    // player stopped.
    EXPECT_LT(director_->time(), 0.6);
}

}  // namespace
