#pragma once
// A timed wave: for a set time, monsters come at random points of the room, one regular monster
// every few seconds and, inside chosen windows of the remaining time, extra fixed ones. What comes
// and how fast depends on the time still to run. At the end the wave's monsters still there vanish.
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/field_io.h"
#include "engine/routine/routine.h"
#include "game/framework/singleton_mono.h"

// One row of a wave table: `option` applies while timeFragment.x <= remaining < timeFragment.y.
template <class T> struct GeneratorEntry {
    engine::Vec2 timeFragment{0, 0};
    T option{};
};

// The option of the first row whose window holds t; none when no row does.
template <class T> std::optional<T> FindEntry(const std::vector<GeneratorEntry<T>>& table, float t) {
    for (const auto& row : table)
        if (row.timeFragment.x <= t && t < row.timeFragment.y) return row.option;
    return std::nullopt;
}

using MonsterTemplate = std::shared_ptr<engine::Template>;

class MonsterContinueGenerator : public BaseTool::SingletonMono<MonsterContinueGenerator> {
public:
    engine::EventList startTrigger;
    engine::EventList endTrigger;
    float duration = 0;
    std::vector<GeneratorEntry<float>> generatorIntervals;
    std::vector<GeneratorEntry<std::vector<MonsterTemplate>>> generatorMonsters;
    std::vector<GeneratorEntry<MonsterTemplate>> fixTimeMonsters;
    std::vector<engine::Ref<engine::GameObject>> generatorPoints;
    float _lastTime = 0;
    float _curGeneratorInterval = 0;
    MonsterTemplate _curGeneratorMonster;
    float _lastFixMonsterTime = 0;
    float _fixMonsterInterval = 1;
    std::vector<engine::Ref<engine::GameObject>> _generatedMonsters;

    void StartGenerator();
    void EndGenerator();
    void KillAllMonsters();
    float GetLastTime() const { return _lastTime; }
    void LogStart();
    void LogEnd();

protected:
    void Update() override;

private:
    engine::Routine SpawnLoop();
    void Spawn(const MonsterTemplate& monster);
    engine::RoutineHandle loop_;
};

namespace engine {
template <class T> struct FieldIO<GeneratorEntry<T>> {
    static void Read(GeneratorEntry<T>& f, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("a wave row is an object with \"timeFragment\" and \"option\"");
            return;
        }
        const std::string at = ctx.path;
        if (j.contains("timeFragment")) j.at("timeFragment").get_to(f.timeFragment);
        ctx.path = at + "/option";
        FieldIO<T>::Read(f.option, j.value("option", Json()), ctx);
        ctx.path = at;
    }
    static void Copy(GeneratorEntry<T>& dst, const GeneratorEntry<T>& src, CopyContext& ctx) {
        dst.timeFragment = src.timeFragment;
        FieldIO<T>::Copy(dst.option, src.option, ctx);
    }
    static bool FromArg(GeneratorEntry<T>&, const Arg&) { return false; }
    static Arg ToArg(const GeneratorEntry<T>&) { return Arg{}; }
};
}  // namespace engine
