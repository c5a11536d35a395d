/*
 * Runs a timed wave of monster spawns driven by the time still to run. StartGenerator fires the
 * start list, sets the countdown and starts SpawnLoop. Update counts down, picks the current
 * monster and interval from the tables and spawns the fixed extras, while the loop spawns whatever
 * Update last stored. When the countdown runs out, EndGenerator fires the end list, stops the loop
 * and destroys the monsters recorded by Spawn.
 */
#include "game/dungeon/encounters/monster_wave.h"

#include "engine/core/lifecycle.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"

void MonsterContinueGenerator::StartGenerator() {
    _generatedMonsters.clear();
    startTrigger.Invoke();
    _lastTime = duration;
    // A wave needs a template, an interval and a point to spawn anything: without them it still
    // runs its time and fires both lists, but spawns nothing.
    const bool hasMonster = !generatorMonsters.empty() && !generatorMonsters.front().option.empty();
    if (!hasMonster)
        engine::Log::Error("MonsterContinueGenerator on " + gameObject()->path() +
                           ": generatorMonsters has no template in its first row; the wave spawns nothing");
    if (generatorIntervals.empty())
        engine::Log::Error("MonsterContinueGenerator on " + gameObject()->path() +
                           ": generatorIntervals is empty; the wave spawns nothing");
    if (generatorPoints.empty())
        engine::Log::Error("MonsterContinueGenerator on " + gameObject()->path() +
                           ": generatorPoints is empty; the wave spawns nothing");
    // The first row serves whatever its window says, until Update finds a row for the remaining
    // time, so the loop has a template for its first spawn.
    _curGeneratorMonster = hasMonster ? generatorMonsters.front().option.front() : nullptr;
    _curGeneratorInterval = generatorIntervals.empty() ? 0 : generatorIntervals.front().option;
    if (!generatorIntervals.empty() && _curGeneratorInterval <= 0)
        engine::Log::Warning("MonsterContinueGenerator on " + gameObject()->path() +
                             ": an interval of 0 or less spawns a monster every frame");
    _lastFixMonsterTime = _lastTime;
    if (hasMonster && !generatorIntervals.empty() && !generatorPoints.empty()) loop_ = StartRoutine(SpawnLoop());
}

engine::Routine MonsterContinueGenerator::SpawnLoop() {
    while (_lastTime > 0) {
        Spawn(_curGeneratorMonster);
        // The interval is read as each wait begins, so a change made by Update applies from the
        // next wait, not the one under way.
        co_await engine::WaitForSeconds{_curGeneratorInterval};
    }
}

void MonsterContinueGenerator::Update() {
    if (_lastTime <= 0) return;
    // The pick is drawn again every frame, and the loop takes the latest one. When no window holds
    // the remaining time, the previous pick stays.
    if (auto list = FindEntry(generatorMonsters, _lastTime); list && !list->empty())
        _curGeneratorMonster = (*list)[engine::Random::Range(0, static_cast<int>(list->size()))];
    // Time runs down, so the older mark is the larger number: from a start of 30 with an interval
    // of 1, the first extra can come once less than 29 is left. The mark moves only when a row
    // matches, so a window first entered well into the wave spawns on its first frame.
    if (_lastFixMonsterTime - _lastTime > _fixMonsterInterval) {
        if (auto fixed = FindEntry(fixTimeMonsters, _lastTime)) {
            Spawn(*fixed);
            _lastFixMonsterTime = _lastTime;
        }
    }
    if (auto interval = FindEntry(generatorIntervals, _lastTime)) _curGeneratorInterval = *interval;
    _lastTime -= engine::Time::deltaTime();
    if (_lastTime <= 0) EndGenerator();
}

void MonsterContinueGenerator::Spawn(const MonsterTemplate& monster) {
    if (!monster || generatorPoints.empty()) return;
    auto& point = generatorPoints[engine::Random::Range(0, static_cast<int>(generatorPoints.size()))];
    if (!point) return;
    engine::Vec3 p = point->position();
    p.z = 0;
    _generatedMonsters.emplace_back(engine::Instantiate(*monster, p));
}

void MonsterContinueGenerator::EndGenerator() {
    endTrigger.Invoke();
    // Also ends a wave stopped early by a direct call: with 0 left, Update returns at its first
    // line.
    _lastTime = 0;
    if (loop_) StopRoutine(loop_);
    KillAllMonsters();
}

void MonsterContinueGenerator::KillAllMonsters() {
    // Monsters that are already gone read as empty references and are skipped.
    for (auto& m : _generatedMonsters)
        if (m) engine::Destroy(m.get());
    _generatedMonsters.clear();
}

void MonsterContinueGenerator::LogStart() { engine::Log::Info("Start G Mode"); }
void MonsterContinueGenerator::LogEnd() { engine::Log::Info("End G Mode"); }

MIMIC_REGISTER(MonsterContinueGenerator) {
    type.field("startTrigger", &MonsterContinueGenerator::startTrigger)
        .field("endTrigger", &MonsterContinueGenerator::endTrigger)
        .field("duration", &MonsterContinueGenerator::duration)
        .field("generatorIntervals", &MonsterContinueGenerator::generatorIntervals)
        .field("generatorMonsters", &MonsterContinueGenerator::generatorMonsters)
        .field("fixTimeMonsters", &MonsterContinueGenerator::fixTimeMonsters)
        .field("generatorPoints", &MonsterContinueGenerator::generatorPoints)
        .field("_fixMonsterInterval", &MonsterContinueGenerator::_fixMonsterInterval)
        .method("StartGenerator", &MonsterContinueGenerator::StartGenerator)
        .method("EndGenerator", &MonsterContinueGenerator::EndGenerator)
        .method("KillAllMonsters", &MonsterContinueGenerator::KillAllMonsters)
        .method("LogStart", &MonsterContinueGenerator::LogStart)
        .method("LogEnd", &MonsterContinueGenerator::LogEnd);
}
