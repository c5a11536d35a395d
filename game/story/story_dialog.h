#pragma once
// The object a control clip of a cut-scene drives: at the clip's start its dialogue graph becomes
// the current one and starts; at the clip's end the cut-scene waits while the graph still runs
// (and goes on when it finishes), or stops there when the graph is already over.
#include "engine/core/component.h"
#include "engine/story/dialogue_runner.h"
#include "engine/story/time_control.h"
#include "engine/story/timeline_player.h"

class StoryDialog : public engine::Component, public engine::story::ITimeControl {
public:
    engine::Ref<engine::story::TimelinePlayer> director;
    engine::Ref<engine::story::DialogueRunner> _dialogueTree;

    void Awake() override;
    void SetTime(double time) override;
    void OnControlTimeStart() override;
    void OnControlTimeStop() override;

private:
    void OnDialogFinish(bool success);
};
