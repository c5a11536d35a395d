#pragma once
// Spawners: a monster after its fading marker (the boss with its bar on the bus), and three object
// spawners: one every few seconds while on, a fixed series with an end event, a line of copies
// stepping along a direction.
#include <memory>

#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/event_list.h"
#include "engine/routine/routine.h"
#include "game/actors/skills/simple_movers.h"

class EnemySpawn : public engine::Component {
public:
    // The marker's template; once shown, its copy (destroyed after the fade, so a spawner is spent).
    std::shared_ptr<engine::Template> preEffect;
    std::shared_ptr<engine::AudioClip> completeAudio;
    float preAlpha = 0;
    float delay = 0;
    std::shared_ptr<engine::Template> target;
    // Runs when the created monster is destroyed (its destruction hook calls this list).
    engine::EventList targetDestroyTrigger;
    engine::Ref<engine::GameObject> parent;
    engine::Ref<engine::GameObject> target_instance;

    void Spawn();

protected:
    virtual void SpawnAction();

private:
    engine::Ref<engine::GameObject> marker_;
    bool shown_ = false;
};

class BossSpawn : public EnemySpawn {
protected:
    void SpawnAction() override;
};

class ObjectGenerator : public engine::Component {
public:
    std::shared_ptr<engine::Template> prefab;
    float interval = 0;
    bool generate = false;
    engine::Ref<engine::GameObject> _player;

    void setGenerate(bool flag);
    void generateOnce();
    void generateOnceToPlayer();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Loop();
};

class DurationGenerator : public engine::Component {
public:
    std::shared_ptr<engine::Template> prefab;
    float interval = 0;
    int maxTimes = 0;
    bool toPlayer = false;
    bool randomRotate = false;
    engine::EventList endTrigger;
    engine::Ref<engine::GameObject> _player;

    void generateOnce();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Series();
};

class DistanceGenerator : public engine::Component {
public:
    std::shared_ptr<engine::Template> prefab;
    float distance = 0;
    float interval = 0;
    int count = 0;
    engine::Ref<Basic::DirectionMono> _direction;

protected:
    void Start() override;

private:
    engine::Routine Line();
};
