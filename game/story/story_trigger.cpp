/*
 * Passes a wired request for a cut-scene to the scene's StoryManager after checking that it can be
 * served. blackEnter decides which events count: the two black events with fades, or onEnd without
 * them. SkipStory skips whatever cut-scene the manager is running, not just one started here.
 */
#include "game/story/story_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "game/story/story_manager.h"

void StoryTrigger::StartStory() {
    if (once && _showed) return;
    if (!director) {
        engine::Log::Error(gameObject()->path() + ": the story trigger has no timeline player; nothing plays");
        return;
    }
    StoryManager* manager = StoryManager::instance.get();
    if (!manager) {
        engine::Log::Error(gameObject()->path() + ": no story manager in the scene; the cut-scene does not play");
        return;
    }
    // Set only after the checks, so a call that fails for want of a director or manager does not
    // use up a `once` trigger.
    _showed = true;
    if (blackEnter)
        manager->BlackStartShow(director.get(), onBlackStartEvent, onBlackEndEvent);
    else
        manager->StartShow(director.get(), onEnd);
}

void StoryTrigger::SkipStory() {
    if (StoryManager* manager = StoryManager::instance.get()) manager->SkipShow();
}

MIMIC_REGISTER(StoryTrigger) {
    type.field("director", &StoryTrigger::director)
        .field("once", &StoryTrigger::once)
        .field("blackEnter", &StoryTrigger::blackEnter)
        .field("onEnd", &StoryTrigger::onEnd)
        .field("onBlackStartEvent", &StoryTrigger::onBlackStartEvent)
        .field("onBlackEndEvent", &StoryTrigger::onBlackEndEvent)
        .method("StartStory", &StoryTrigger::StartStory)
        .method("SkipStory", &StoryTrigger::SkipStory);
}
