/*
 * Offers a zone's dialogue to the hero. Entering makes the zone's graph TalkController's current
 * one and shows the prompt and the interact button; the action input then starts the current
 * graph. Leaving the zone or disabling it clears that graph, hides the button and stops the
 * dialogue.
 */
#include "game/story/trigger_dialog.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/reflect/registry.h"
#include "game/framework/msg_core.h"
#include "game/presentation/ui/ui_button_interact.h"
#include "game/story/talk_controller.h"

using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgTopic;

void TriggerDialog::Awake() {
    _dialogueTree.reset(GetComponent<engine::story::DialogueRunner>());
    coll.reset(GetComponent<engine::BoxCollider2D>());
    // The zone works through trigger callbacks, so its box is made a trigger whatever the scene
    // has set.
    if (coll) coll->isTrigger = true;
}

void TriggerDialog::Start() {
    if (!HasGraph()) engine::Log::Warning(gameObject()->path() + ": the dialogue zone has no dialogue graph; it is ignored");
    _pushKeyEffect.reset(GetComponentInChildren<UIPopEffect>());
    if (UIPopEffect* prompt = _pushKeyEffect.get()) prompt->gameObject()->SetActive(false);
    MsgCore<float>::Listen(MsgTopic::Input, MsgEvent::Action, this, &TriggerDialog::StartDialogue);
}

void TriggerDialog::OnDestroy() { MsgCore<float>::Remove(MsgTopic::Input, MsgEvent::Action, this, &TriggerDialog::StartDialogue); }

bool TriggerDialog::HasGraph() const {
    const engine::story::DialogueRunner* tree = _dialogueTree.get();
    return tree && tree->graph;
}

// Starts the current graph, which need not be this zone's own; with none set, the input does
// nothing.
void TriggerDialog::StartDialogue(const float&) {
    TalkController* talk = TalkController::instance.get();
    if (engine::story::DialogueRunner* tree = talk ? talk->dialogueTree.get() : nullptr) tree->StartDialogue();
}

void TriggerDialog::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->CompareTag("Player") || !HasGraph()) return;
    if (UIPopEffect* prompt = _pushKeyEffect.get()) {
        prompt->gameObject()->SetActive(true);
        prompt->open();
    }
    ++heroInside_;
    if (TalkController* talk = TalkController::instance.get()) talk->dialogueTree = _dialogueTree;
    if (UIButtonInteract* button = UIButtonInteract::instance.get()) button->Show();
}

void TriggerDialog::OnTriggerExit2D(engine::Collider2D* other) {
    if (!other || !other->CompareTag("Player") || !HasGraph()) return;
    // Stays at 0 when an exit arrives after OnDisable has already reset the count.
    heroInside_ = std::max(0, heroInside_ - 1);
    if (UIPopEffect* prompt = _pushKeyEffect.get()) prompt->close();
    LetGo();
}

// The contacts of a zone that goes away end without reaching the zone itself.
void TriggerDialog::OnDisable() {
    // With the hero not inside, the current graph may belong to another zone, so it is left alone.
    if (heroInside_ == 0) return;
    heroInside_ = 0;
    LetGo();
}

// The dialogue is stopped last, when the graph is no longer the current one.
void TriggerDialog::LetGo() {
    if (TalkController* talk = TalkController::instance.get()) talk->dialogueTree.reset();
    if (UIButtonInteract* button = UIButtonInteract::instance.get()) button->Hide();
    if (engine::story::DialogueRunner* tree = _dialogueTree.get()) tree->StopDialogue();
}

// Registers no fields: the zone finds its parts itself in Awake and Start.
MIMIC_REGISTER(TriggerDialog) {}
