/*
 * Forwards the actors' requests for a stun effect or a speech bubble to the matching manager,
 * looked up again at each call.
 */
#include "game/actors/actor_presentation.h"

#include "game/presentation/effects/effect_manager.h"
#include "game/story/bubble_dialog_manager.h"

namespace ActorPresentation {

engine::GameObject* ShowVertigoEffect(engine::Vec3 position, engine::GameObject* parent) {
    EffectManager* effects = EffectManager::instance.get();
    if (!effects) return nullptr;
    Effect* effect = effects->ShowEffect(EffectEnum::VertigoEffect, position, parent);
    // The manager may fail to give an effect, so callers must be ready for null.
    return effect ? effect->gameObject() : nullptr;
}

void SayLine(const std::string& text, engine::Vec3 offset, engine::GameObject* parent) {
    if (BubbleDialogManager* bubbles = BubbleDialogManager::instance.get()) bubbles->createDialog(text, offset, parent);
}

}  // namespace ActorPresentation
