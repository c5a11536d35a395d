// A quest push as the game makes it: the book's counters change and slot 0 is written at once
// (data.dat, then summary.dat), with books of a few and of many held quests.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "game/gamedata/persist_manager.h"

namespace {
using GameData::Persistent::PersistManager;

void BM_QuestPushWithSave(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "mimic-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    auto previous = engine::Paths::PersistentDir();
    engine::Paths::SetPersistentDir(pattern);
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    PersistManager::ResetForTests();
    QuestDataHolder& book = PersistManager::instance().gameData.questDataHolder;
    QuestDefine hunt{"Hunt", "Quest/SlimeHunt", {{"Slime", 1000000000}}, 30, true};
    for (int i = 1; i < state.range(0); ++i)
        book.quests.emplace_back(QuestDefine{"Other" + std::to_string(i), "Quest/Other", {{"Bat", 3}, {"Toad", 2}}, 10, false});
    book.AddQuest(hunt);
    for (auto _ : state) benchmark::DoNotOptimize(book.PushProgress(hunt, "Slime", 1));
    PersistManager::ResetForTests();
    engine::Paths::SetPersistentDir(previous);
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_QuestPushWithSave)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
