/*
 * Takes one cut-scene at a time from request to end. A set-up routine waits for the hero's input
 * handler, finds the skip button and sets ready_. StartShow claims the single slot through
 * isShowing and calls Begin, at once or when ready. The director's stopped signal then leads to
 * OnShowStoped, which undoes Begin's changes and invokes the end event; SkipShow takes the same
 * way out by stopping the director. shows_ numbers the accepted requests, so that late work can
 * tell whether its own is still current.
 */
#include "game/story/story_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/routine/routine.h"
#include "game/actors/input_handler.h"
#include "game/framework/msg_core.h"
#include "game/presentation/effects/effect_manager.h"
#include "game/presentation/ui/cinematic_bars.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/story/talk_controller.h"

using engine::Ref;
using engine::story::TimelinePlayer;
using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgTopic;

namespace {

// The hero's component that takes input switches.
engine::Component* FindHeroInput() {
    engine::GameObject* hero = engine::GameObject::FindWithTag("Player");
    if (!hero) return nullptr;
    for (engine::Component* c : hero->GetComponents<engine::Component>())
        if (dynamic_cast<Input::InputHandler*>(c) && !dynamic_cast<Input::EnemyInputHandler*>(c)) return c;
    return nullptr;
}

// Tries every 0.1 seconds until the hero's handler is found, so without one ready_ stays false and
// requested cut-scenes keep waiting. A handler that is already set is kept. The manager is looked
// up again after each wait, since it may be gone by then.
engine::Routine SetUp(Ref<StoryManager> self, std::function<void()> done) {
    while (StoryManager* m = self.get()) {
        if (m->_playerInputHandler) break;
        m->_playerInputHandler.reset(FindHeroInput());
        if (m->_playerInputHandler) break;
        co_await engine::WaitForSeconds(0.1f);
    }
    if (self) done();
}

engine::Routine WhenReady(Ref<StoryManager> self, std::function<void()> then) {
    // A destroyed manager also ends the wait; otherwise the routine would never finish.
    co_await engine::WaitUntil([self] { return !self || self->ready(); });
    if (self) then();
}

}  // namespace

void StoryManager::Start() {
    MsgCore<float>::Listen(MsgTopic::Input, MsgEvent::Skip, this, &StoryManager::Skip);
    Ref<StoryManager> self(this);
    StartRoutine(SetUp(self, [self] {
        StoryManager* m = self.get();
        m->_skipButton.reset(engine::GameObject::FindByName("Button-Skip"));
        if (m->_skipButton) m->_skipButton->SetActive(false);
        m->ready_ = true;
    }));
}

void StoryManager::OnDestroy() { MsgCore<float>::Remove(MsgTopic::Input, MsgEvent::Skip, this, &StoryManager::Skip); }

void StoryManager::HeroInput(bool working) {
    if (auto* handler = dynamic_cast<Input::InputHandler*>(_playerInputHandler.get())) handler->Working(working);
}

// A request made while another cut-scene shows is dropped, not queued, and its onEnd does not run.
void StoryManager::StartShow(TimelinePlayer* director, const engine::EventList& onEnd) {
    if (isShowing) return;
    if (!director) {
        engine::Log::Error(gameObject()->path() + ": a cut-scene without a timeline player was asked for; nothing plays");
        return;
    }
    // Claimed before the wait for set-up, so a second request is refused during that wait too.
    isShowing = true;
    ++shows_;
    if (ready_) {
        Begin(director, onEnd);
        return;
    }
    // Asked for as the scene starts: the cut-scene waits for the hero and the skip button.
    Ref<TimelinePlayer> cut(director);
    // Copied because the caller's list may be gone when the wait ends. The director may be gone as
    // well, in which case the slot is freed for the next request.
    engine::EventList end = onEnd;
    const int show = shows_;
    Ref<StoryManager> self(this);
    StartRoutine(WhenReady(self, [self, cut, end, show] {
        StoryManager* m = self.get();
        if (m->shows_ != show || !m->isShowing) return;
        if (TimelinePlayer* d = cut.get())
            m->Begin(d, end);
        else
            m->isShowing = false;
    }));
}

// The director and end event are stored before Play, because OnShowStoped compares against the one
// and consumes the other.
void StoryManager::Begin(TimelinePlayer* director, const engine::EventList& onEnd) {
    HeroInput(false);
    _curDirector.reset(director);
    _curOnEnd = onEnd;
    // A director that plays a second time would otherwise report its stop twice.
    director->stopped.Remove(this);
    Ref<StoryManager> self(this);
    director->stopped.Add(this, [self](TimelinePlayer* d) {
        if (StoryManager* m = self.get()) m->OnShowStoped(d);
    });
    director->Play();
    if (CinematicBars* bars = CinematicBars::instance.get()) bars->Show();
    // Play may already have led to the stop, or to another cut-scene started by the end event, so
    // the button is shown only if this one still runs.
    if (_skipButton && isShowing && _curDirector == director) _skipButton->SetActive(true);
}

void StoryManager::BlackStartShow(TimelinePlayer* director, const engine::EventList& onBlackStartEvent,
                                  const engine::EventList& onBlackEndEvent) {
    // The first fade's callbacks run the start events and then ask StartShow for the cut-scene.
    // Its end event opens a second fade, which runs the black end events. Refs and list copies are
    // captured because the callbacks may outlive the caller's arguments.
    Ref<StoryManager> self(this);
    Ref<TimelinePlayer> cut(director);
    engine::EventList blackStart = onBlackStartEvent, blackEnd = onBlackEndEvent;
    EffectManager* effects = EffectManager::instance.get();
    if (!effects) {
        // The same order of events, without the fades.
        engine::Log::Error(gameObject()->path() + ": a black start without an effect service in the scene; no fades");
        engine::EventList end;
        end.AddListener([blackEnd]() mutable { blackEnd.Invoke(); });
        blackStart.Invoke();
        StartShow(director, end);
        return;
    }
    engine::EventList end;
    end.AddListener([blackEnd]() mutable {
        if (EffectManager* fx = EffectManager::instance.get()) fx->FadeInOut([blackEnd]() mutable { blackEnd.Invoke(); }, nullptr);
    });
    effects->FadeInOut([blackStart]() mutable { blackStart.Invoke(); },
                       [self, cut, end] {
                           if (StoryManager* m = self.get()) m->StartShow(cut.get(), end);
                       });
}

// Moves the time to the end, lifts a pause that a dialogue may have set, then stops, so the normal
// end handling runs.
void StoryManager::SkipShow() {
    TimelinePlayer* director = _curDirector.get();
    if (!director) return;
    director->setTime(director->duration());
    director->Resume();
    director->Stop();
}

void StoryManager::OnShowStoped(TimelinePlayer* director) {
    // Only the running cut-scene's stop ends it.
    if (!director || _curDirector != director || !isShowing) return;
    // isShowing is cleared before the end event so that the event can start the next cut-scene. If
    // number 4 ends and its event starts number 5, shows_ no longer equals 4 and the remaining
    // clean-up is left out.
    const int show = shows_;
    isShowing = false;
    HeroInput(true);
    if (CinematicBars* bars = CinematicBars::instance.get()) bars->Hide();
    // Moved out first, because a cut-scene started by the event writes its own end event into the
    // member.
    engine::EventList onEnd = std::move(_curOnEnd);
    _curOnEnd = {};
    onEnd.Invoke();
    // The end event started another cut-scene: it keeps its skip button, dialogue and player.
    if (shows_ != show) return;
    if (_skipButton) _skipButton->SetActive(false);
    // A skipped cut-scene can leave its dialogue running, so it is closed here.
    if (TalkController* talk = TalkController::instance.get(); talk && talk->isOpen()) talk->dialogueTree->StopDialogue();
    _curDirector.reset();
}

// The input alone skips nothing; the cut-scene is ended by SkipShow.
void StoryManager::Skip(const float&) {
    if (isShowing) UIManager::instance().Open(UIType::SkipStoryPanel);
}

MIMIC_REGISTER(StoryManager) {
    type.field("isShowing", &StoryManager::isShowing).method("SkipShow", &StoryManager::SkipShow);
}
