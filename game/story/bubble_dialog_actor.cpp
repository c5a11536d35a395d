/*
 * Asks the scene's bubble manager for a bubble with the localised line and then, while connect is
 * set, keeps the bubble and its line on the target. Say stores Refs to the bubble and its line
 * drawer, which Update reads each frame. The manager destroys the bubble in its own time; the Refs
 * then read as null and Update does nothing.
 */
#include "game/story/bubble_dialog_actor.h"

#include "engine/reflect/registry.h"
#include "game/framework/Localization/language_manager.h"
#include "game/story/bubble_dialog_manager.h"

using engine::GameObject;

void BubbleDialogActor::Say() {
    // The hero is searched for only while none is held, so also after the earlier one was
    // destroyed. A find replaces whatever connectTo was set to.
    if (connectToPlayer && !_player) {
        if (GameObject* hero = GameObject::FindWithTag("Player")) {
            _player = hero;
            connectTo = hero;
        }
    }
    BubbleDialogManager* manager = BubbleDialogManager::instance.get();
    if (!manager) return;
    const std::string line = LanguageManager::instance().getTextByFullPath(text);
    GameObject* bubble = manager->createDialog(line, offset, gameObject());
    _dialog = bubble;
    // With no bubble made, both Refs become empty and any earlier bubble is no longer followed.
    _lineRenderer = bubble ? bubble->GetComponentInChildren<engine::LineRenderer>() : nullptr;
}

void BubbleDialogActor::Update() {
    if (!connect) return;
    GameObject* target = connectTo.get();
    engine::LineRenderer* line = _lineRenderer.get();
    // Following depends on the line drawer too: without one the bubble is not moved here.
    if (!target || !line) return;
    GameObject* bubble = _dialog.get();
    if (line->positionCount() < 2) line->setPositionCount(2);
    if (bubble) line->SetPosition(0, bubble->position());
    line->SetPosition(1, target->position());
    if (bubble) bubble->setPosition(target->position() + offset);
}

MIMIC_REGISTER(BubbleDialogActor) {
    type.field("text", &BubbleDialogActor::text)
        .field("offset", &BubbleDialogActor::offset)
        .field("connect", &BubbleDialogActor::connect)
        .field("connectTo", &BubbleDialogActor::connectTo)
        .field("connectToPlayer", &BubbleDialogActor::connectToPlayer)
        .method("Say", &BubbleDialogActor::Say);
}
