#pragma once
// The outcome of a fight: a watcher that fires when no monster under it is left, a component that
// hurts or removes every actor under it on call, and the victory (slow motion, a sound, a full
// heal of the hero, the boss-death effect and a long camera rumble).
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/event_list.h"
#include "engine/routine/routine.h"

class EnemiesEmptyCheck : public engine::Component {
public:
    engine::EventList trigger;
    void checkEnemy();

protected:
    void Start() override;
};

class AllChildDeadController : public engine::Component {
public:
    void GiveDamages(int damage);
    void DestroyAllChild();
};

class FightWinController : public engine::Component {
public:
    float timeScale = 0;
    float timeScaleDuration = 0;
    std::shared_ptr<engine::AudioClip> winAudio;

    void Win();

protected:
    void OnDestroy() override;

private:
    engine::Routine SlowMotion();
    bool slowing_ = false;
};
