#pragma once
// The scene's current dialogue graph: the one of the dialogue zone the hero stands in, or of the
// running dialogue clip of a cut-scene; none otherwise.
#include "engine/story/dialogue_runner.h"
#include "game/framework/singleton_mono.h"

class TalkController : public BaseTool::SingletonMono<TalkController> {
public:
    engine::Ref<engine::story::DialogueRunner> dialogueTree;

    // A current graph is set and runs.
    bool isOpen() const;
};
