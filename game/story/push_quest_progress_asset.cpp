/*
 * Copies the asset's behaviour template for each playable, then overwrites the copy's quest
 * definition with the clip's own, and registers the clip's fields on top of its playable base.
 */
#include "game/story/push_quest_progress_asset.h"

#include "engine/reflect/registry.h"

std::unique_ptr<engine::story::PlayableBehaviour> PushQuestProgressAsset::CreatePlayable(engine::GameObject*) {
    auto behaviour = std::make_unique<PushQuestProgressBeviour>(_beviour);
    behaviour->questDefine = questDefine;
    return behaviour;
}

MIMIC_REGISTER(PushQuestProgressAsset) {
    type.base<engine::story::PlayableAsset>()
        .field("questDefine", &PushQuestProgressAsset::questDefine)
        .field("progress", &PushQuestProgressAsset::progress);
}
