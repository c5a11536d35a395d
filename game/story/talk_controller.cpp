/*
 * Answers whether the scene's current dialogue graph is running; with none set, the answer is no.
 */
#include "game/story/talk_controller.h"

#include "engine/reflect/registry.h"

bool TalkController::isOpen() const {
    engine::story::DialogueRunner* tree = dialogueTree.get();
    return tree && tree->isRunning();
}

MIMIC_REGISTER(TalkController) { type.field("dialogueTree", &TalkController::dialogueTree).query("isOpen", &TalkController::isOpen); }
