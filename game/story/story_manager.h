#pragma once
// Plays the scene's cut-scenes one at a time: while one shows, the hero's input is off, the
// cinematic bars are in and the skip button ("Button-Skip") is on; at its end all of that is put
// back and the cut-scene's end event runs. A cut-scene can also be framed by fades through black.
// The skip input opens the skip panel while a cut-scene shows.
//
// Only the stop of the running cut-scene ends it: a stop reported by an earlier cut-scene's
// player is ignored. When the end event starts another cut-scene, that one keeps its skip button,
// its dialogue and its player. A cut-scene asked for before the hero is found waits until it is,
// so that the hero's input is switched off and the skip button found. A black start in a scene
// without an effect service runs its events and the cut-scene without the fades.
#include "engine/reflect/event_list.h"
#include "engine/story/timeline_player.h"
#include "game/framework/singleton_mono.h"

class StoryManager : public BaseTool::SingletonMono<StoryManager> {
public:
    bool isShowing = false;
    // The hero's input handler (a component of the hero that implements Input::InputHandler).
    engine::Ref<engine::Component> _playerInputHandler;
    engine::Ref<engine::story::TimelinePlayer> _curDirector;
    engine::EventList _curOnEnd;
    engine::Ref<engine::GameObject> _skipButton;

    void StartShow(engine::story::TimelinePlayer* director, const engine::EventList& onEnd);
    void BlackStartShow(engine::story::TimelinePlayer* director, const engine::EventList& onBlackStartEvent,
                        const engine::EventList& onBlackEndEvent);
    void SkipShow();
    void OnShowStoped(engine::story::TimelinePlayer* director);
    void Skip(const float& payload);
    // The set-up found the hero's input handler and the skip button.
    bool ready() const { return ready_; }

    void Start() override;
    void OnDestroy() override;

private:
    void Begin(engine::story::TimelinePlayer* director, const engine::EventList& onEnd);
    void HeroInput(bool working);
    bool ready_ = false;
    int shows_ = 0;  // counts the cut-scenes started
};
