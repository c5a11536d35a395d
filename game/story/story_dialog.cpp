/*
 * Ties a dialogue graph to a control clip of a cut-scene. The clip's start makes the graph
 * TalkController's current one and runs it. If the graph outlasts the clip, the director is
 * paused, and the finish callback resumes it and clears the current graph.
 */
#include "game/story/story_dialog.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "game/story/talk_controller.h"

using engine::story::DialogueRunner;

void StoryDialog::Awake() { _dialogueTree.reset(GetComponent<DialogueRunner>()); }

void StoryDialog::SetTime(double) {}

void StoryDialog::OnControlTimeStart() {
    DialogueRunner* tree = _dialogueTree.get();
    if (!tree) {
        engine::Log::Error(gameObject()->path() + ": the story dialogue has no dialogue runner; nothing starts");
        return;
    }
    if (TalkController* talk = TalkController::instance.get()) talk->dialogueTree.reset(tree);
    // The dialogue may finish after this component is gone, so the callback holds a Ref and checks
    // it.
    engine::Ref<StoryDialog> self(this);
    tree->StartDialogue([self](bool success) {
        if (StoryDialog* d = self.get()) d->OnDialogFinish(success);
    });
}

void StoryDialog::OnControlTimeStop() {
    engine::story::TimelinePlayer* cut = director.get();
    if (!cut) return;
    DialogueRunner* tree = _dialogueTree.get();
    if (tree && tree->isRunning())
        cut->Pause();
    else
        cut->Stop();
}

void StoryDialog::OnDialogFinish(bool) {
    engine::story::TimelinePlayer* cut = director.get();
    if (!cut) return;
    // Also reached when the dialogue ends before the clip does; OnControlTimeStop then finds no
    // running graph and stops the cut-scene.
    cut->Resume();
    if (TalkController* talk = TalkController::instance.get()) talk->dialogueTree.reset();
}

MIMIC_REGISTER(StoryDialog) {
    type.field("director", &StoryDialog::director)
        .method("OnControlTimeStart", &StoryDialog::OnControlTimeStart)
        .method("OnControlTimeStop", &StoryDialog::OnControlTimeStop);
}
