#pragma once
// Starts a cut-scene from editor wiring (a zone, a button, another cut-scene's end), at most once
// when `once` is set, plainly with `onEnd` or framed by fades through black; SkipStory confirms a
// skip of the running cut-scene.
#include "engine/reflect/event_list.h"
#include "engine/story/timeline_player.h"

class StoryTrigger : public engine::Component {
public:
    engine::Ref<engine::story::TimelinePlayer> director;
    bool once = false;
    bool blackEnter = false;
    engine::EventList onEnd;
    engine::EventList onBlackStartEvent;
    engine::EventList onBlackEndEvent;
    bool _showed = false;

    void StartStory();
    void SkipStory();
};
