/*
 * Creates copies of templates at run time, either one monster behind a fading marker or objects
 * repeated by routines. EnemySpawn passes from Spawn through the marker's fade to the virtual
 * SpawnAction, where BossSpawn adds its messages to the boss topic. The generators run a routine
 * that makes a copy, waits for the interval and goes round again, each with its own stopping rule.
 * Callbacks that can run after their owner is gone hold a Ref to it and test that first.
 */
#include "game/dungeon/encounters/spawners.h"

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/player_input.h"
#include "engine/reflect/registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_builder.h"
#include "engine/tween/shortcuts.h"
#include "game/actors/actor.h"
#include "game/actors/die_trigger.h"
#include "game/actors/input_handler.h"
#include "game/actors/player.h"
#include "game/dungeon/encounters/life_triggers.h"
#include "game/framework/msg_core.h"
#include "game/presentation/audio/audio_manager.h"
#include "game/presentation/effects/effect_manager.h"

using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgTopic;

namespace {
// Gives the first handler on the object, or null when it has none.
Input::InputHandler* InputOf(engine::GameObject* o) {
    for (Input::InputHandler* h : o->GetComponents<Input::InputHandler>()) return h;
    return nullptr;
}
engine::GameObject* FindHero() {
    auto* hero = engine::GameObject::FindObjectOfType<StateMachine::Player>();
    return hero ? hero->gameObject() : nullptr;
}
}  // namespace

// ---- EnemySpawn

void EnemySpawn::Spawn() {
    // The marker is shown once: afterwards the spawner holds the (destroyed) copy, and is spent.
    if (!target || !preEffect || shown_) return;
    // The marker is a fresh copy, so preEffect itself stays untouched; marker_ follows the copy
    // until the fade ends.
    engine::GameObject* marker = engine::Instantiate(*preEffect, gameObject()->position());
    marker_.reset(marker);
    shown_ = true;
    // The sprite may sit on a child of the marker, so the children are searched as well.
    auto* sprite = marker->GetComponentInChildren<engine::SpriteRenderer>(true);
    engine::Ref<EnemySpawn> self(this);
    // Runs once the marker has faded, or directly when there is no sprite. The spawner may have
    // been destroyed during the fade, hence the test of self before anything else.
    auto done = [self] {
        if (!self) return;
        // The position is read before the marker is destroyed, so the dust appears where the
        // marker ended up; if the marker is already gone, the spawner's own position serves.
        const engine::Vec3 at = self->marker_ ? self->marker_->position() : self->gameObject()->position();
        if (self->marker_) engine::Destroy(self->marker_.get());
        if (EffectManager* effects = EffectManager::instance.get()) effects->ShowEffect(EffectEnum::DustEffect, at);
        if (self->completeAudio) AudioManager::playSomeItem(self->completeAudio);
        self->SpawnAction();
    };
    if (!sprite) {
        // A marker without a sprite has nothing to fade: the monster comes at once.
        done();
        return;
    }
    // The tween reads and writes the colour through a Ref, so a sprite destroyed in mid-fade is
    // left alone and a clear colour is reported in its place.
    engine::Ref<engine::SpriteRenderer> sr(sprite);
    engine::tween::FadeTo([sr] { return sr ? sr->GetColor() : engine::Color::Clear(); },
                          [sr](engine::Color c) {
                              if (sr) sr->SetColor(c);
                          },
                          preAlpha, delay, marker)
        .OnComplete(done);
}

// Relies on Spawn having checked target, which is dereferenced here without another test. The copy
// is kept in target_instance, where an override can pick it up after calling this version.
void EnemySpawn::SpawnAction() {
    engine::GameObject* monster = engine::Instantiate(*target, gameObject()->position());
    target_instance.reset(monster);
    if (parent) monster->SetParent(parent.get(), true);
    // The hook is added to the monster itself, so its destruction is passed on to
    // targetDestroyTrigger for as long as the spawner exists.
    auto* hook = monster->AddComponent<DestroyTrigger>();
    engine::Ref<EnemySpawn> self(this);
    hook->trigger.AddListener([self] {
        if (self) self->targetDestroyTrigger.Invoke();
    });
    // Input is switched on last, after the parent and the destruction hook are in place.
    if (Input::InputHandler* input = InputOf(monster)) input->Working(true);
}

void BossSpawn::SpawnAction() {
    // The base call must come first, because it creates the boss and fills target_instance.
    EnemySpawn::SpawnAction();
    engine::GameObject* boss = target_instance.get();
    if (!boss) return;
    // The listener captures nothing, so it can still hide the boss display after this spawner is
    // gone. It is attached before Show is sent.
    if (auto* death = boss->GetComponent<Combat::DieTrigger>())
        death->OnHappen.AddListener([] { MsgCore<float>::Invoke(MsgTopic::Boss, MsgEvent::Hide, 0.0f); });
    if (auto* actor = boss->GetComponent<Actor>()) MsgCore<Actor*>::Invoke(MsgTopic::Boss, MsgEvent::Show, actor);
}

// ---- ObjectGenerator

void ObjectGenerator::Start() {
    // The hero is taken to be the object that carries the player input. It is looked up once, and
    // generateOnceToPlayer makes nothing while the reference is empty.
    if (auto* input = engine::GameObject::FindObjectOfType<engine::input::PlayerInput>()) _player.reset(input->gameObject());
}

void ObjectGenerator::OnEnable() {
    // OnDisable stops the routine, so a generator that is still switched on has to start a new one
    // here.
    if (generate) StartRoutine(Loop());
}

void ObjectGenerator::OnDisable() { StopAllRoutines(); }

void ObjectGenerator::setGenerate(bool flag) {
    generate = flag;
    if (flag) StartRoutine(Loop());
}

// The first copy comes at once, then one after each wait. The flag is read again only when a wait
// is over, so switching off lets the current wait run out and then makes no further copy.
engine::Routine ObjectGenerator::Loop() {
    if (interval <= 0)
        engine::Log::Warning("ObjectGenerator on " + gameObject()->path() + ": an interval of 0 or less makes a copy every frame");
    while (generate) {
        generateOnce();
        co_await engine::WaitForSeconds{interval};
    }
}

void ObjectGenerator::generateOnce() {
    if (prefab) engine::Instantiate(*prefab, gameObject()->position());
}

void ObjectGenerator::generateOnceToPlayer() {
    if (prefab && _player) engine::Instantiate(*prefab, _player->position());
}

// ---- DurationGenerator

void DurationGenerator::OnEnable() {
    _player.reset(FindHero());
    StartRoutine(Series());
}

void DurationGenerator::OnDisable() { StopAllRoutines(); }

// maxTimes is itself the counter and is tested before it is lowered. A value of 2 makes copies for
// 2, 1 and 0, three in all, and the end event follows one interval after the last. Since the field
// is not reset, disabling midway and enabling again goes on with what is left.
engine::Routine DurationGenerator::Series() {
    // A negative maxTimes makes no copies, so the warning would be pointless there.
    if (interval <= 0 && maxTimes >= 0)
        engine::Log::Warning("DurationGenerator on " + gameObject()->path() + ": an interval of 0 or less makes a copy every frame");
    for (;;) {
        const int old = maxTimes--;
        if (old < 0) {
            endTrigger.Invoke();
            co_return;
        }
        generateOnce();
        co_await engine::WaitForSeconds{interval};
    }
}

void DurationGenerator::generateOnce() {
    if (!prefab) return;
    engine::Vec3 at = gameObject()->position();
    if (toPlayer) {
        // The hero may have appeared or been replaced since OnEnable, so an empty reference is
        // looked up again.
        if (!_player) _player.reset(FindHero());
        // Without a hero there is nowhere to put the copy.
        if (!_player) return;
        at = _player->position();
    }
    const float rotation = randomRotate ? static_cast<float>(engine::Random::Range(0, 360)) : 0.0f;
    engine::Instantiate(*prefab, at, rotation);
}

// ---- DistanceGenerator

void DistanceGenerator::Start() {
    // The direction component must sit on this same object; without it the line is never started.
    _direction.reset(GetComponent<Basic::DirectionMono>());
    if (!_direction) {
        engine::Log::Error("DistanceGenerator on " + gameObject()->path() + ": no DirectionMono on the object; nothing is made");
        return;
    }
    StartRoutine(Line());
}

// The start position is read once, so moving the generator later does not shift the line. The
// direction is read again at every step, so turning it bends the copies still to come.
engine::Routine DistanceGenerator::Line() {
    const engine::Vec3 start = gameObject()->position();
    engine::Vec2 point{start.x, start.y};
    for (int made = 0; made < count; ++made) {
        // The direction component can vanish during a wait, and that ends the line early.
        if (!_direction) co_return;
        const engine::Vec2 d = _direction->Direction();
        // The step is added before the copy is made, so none lands on the generator. From (0, 0)
        // with direction (1, 0), distance 2 and count 3, the copies stand at x = 2, 4 and 6.
        point = {point.x + d.x * distance, point.y + d.y * distance};
        if (prefab) engine::Instantiate(*prefab, {point.x, point.y, 0});
        co_await engine::WaitForSeconds{interval};
    }
}

MIMIC_REGISTER(EnemySpawn) {
    type.field("preEffect", &EnemySpawn::preEffect)
        .field("completeAudio", &EnemySpawn::completeAudio)
        .field("preAlpha", &EnemySpawn::preAlpha)
        .field("delay", &EnemySpawn::delay)
        .field("target", &EnemySpawn::target)
        .field("targetDestroyTrigger", &EnemySpawn::targetDestroyTrigger)
        .field("parent", &EnemySpawn::parent)
        .method("Spawn", &EnemySpawn::Spawn);
}
MIMIC_REGISTER(BossSpawn) { type.base<EnemySpawn>(); }
MIMIC_REGISTER(ObjectGenerator) {
    type.field("prefab", &ObjectGenerator::prefab)
        .field("interval", &ObjectGenerator::interval)
        .field("generate", &ObjectGenerator::generate)
        .method("setGenerate", &ObjectGenerator::setGenerate)
        .method("generateOnce", &ObjectGenerator::generateOnce)
        .method("generateOnceToPlayer", &ObjectGenerator::generateOnceToPlayer);
}
MIMIC_REGISTER(DurationGenerator) {
    type.field("prefab", &DurationGenerator::prefab)
        .field("interval", &DurationGenerator::interval)
        .field("maxTimes", &DurationGenerator::maxTimes)
        .field("toPlayer", &DurationGenerator::toPlayer)
        .field("randomRotate", &DurationGenerator::randomRotate)
        .field("endTrigger", &DurationGenerator::endTrigger)
        .method("generateOnce", &DurationGenerator::generateOnce);
}
MIMIC_REGISTER(DistanceGenerator) {
    type.field("prefab", &DistanceGenerator::prefab)
        .field("distance", &DistanceGenerator::distance)
        .field("interval", &DistanceGenerator::interval)
        .field("count", &DistanceGenerator::count);
}
