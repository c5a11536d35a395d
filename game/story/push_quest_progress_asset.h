#pragma once
// A timeline clip that carries a quest definition and an amount of progress. Playing it changes
// no quest: its behaviour receives the clip's definition and acts on none of its callbacks.
#include <memory>

#include "engine/story/playable.h"
#include "game/gamedata/quest_define.h"

class PushQuestProgressBeviour : public engine::story::PlayableBehaviour {
public:
    QuestDefine questDefine;
    int progress = 1;

    void OnGraphStart(engine::story::TimelinePlayer&) override {}
    void OnGraphStop(engine::story::TimelinePlayer&) override {}
    void OnBehaviourPlay(engine::story::TimelinePlayer&) override {}
    void OnBehaviourPause(engine::story::TimelinePlayer&) override {}
    void PrepareFrame(engine::story::TimelinePlayer&, double) override {}
};

class PushQuestProgressAsset : public engine::story::PlayableAsset {
public:
    PushQuestProgressBeviour _beviour;
    QuestDefine questDefine;
    int progress = 1;

    // A copy of the behaviour template with the clip's definition (its progress is not passed on).
    std::unique_ptr<engine::story::PlayableBehaviour> CreatePlayable(engine::GameObject* bound) override;
};
