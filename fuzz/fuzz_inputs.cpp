/*
 * Feeds one raw input through the loaders and checks what comes out. The three functions that take
 * JSON return early on malformed text; past that point a broken rule ends in Violated, which
 * aborts the process. Those that build a world create a scene, run a few frames and reset the
 * world, so one input leaves no objects for the next.
 */
#include "fuzz/fuzz_inputs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/loop.h"
#include "engine/core/scene.h"
#include "engine/input/input_script.h"
#include "engine/reflect/json.h"
#include "engine/scene/scene_builder.h"
#include "game/framework/Localization/language_settings.h"
#include "game/framework/Localization/text_table.h"
#include "game/framework/entry.h"
#include "game/framework/record_json.h"
#include "game/gamedata/game_settings.h"
#include "game/gamedata/persistent_data.h"
#include "game/gamedata/quest.h"
#include "game/gamedata/quest_data_holder.h"
#include "game/gamedata/save_slot_data.h"
#include "game/store/store_settings.h"

namespace fuzzing {
namespace {
// A broken promise of the code under test: abort, so the fuzzer keeps the input.
[[noreturn]] void Violated(const char* what) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    // Unlike a throw, an abort cannot be swallowed by the catch blocks for std::exception.
    std::abort();
}

// Goes from JSON to record to text and back, then compares the two records rather than the texts,
// so input keys the record ignores do no harm.
template <class T> void ReadAs(const engine::Json& doc) {
    T record;
    try {
        record = doc.get<T>();
    } catch (const std::exception&) {
        return;  // refused: the callers log it and fall back to defaults
    }
    engine::Json written = record;
    T again;
    try {
        // The program wrote this text itself, so a failure here is a violation, whereas the same
        // failure on the first read is a plain refusal.
        again = engine::ParseJson(written.dump(4)).get<T>();
    } catch (const std::exception& e) {
        Violated(e.what());
    }
    if (!(again == record)) Violated("a record read back differs from what was written");
}
}  // namespace

void ReadEveryRecord(std::string_view text) {
    engine::Json doc;
    try {
        doc = engine::ParseJson(text);
    } catch (const engine::Json::exception&) {
        return;
    }
    ReadAs<GameData::Persistent::PersistentData>(doc);
    ReadAs<GameData::Persistent::PlayerPersistentData>(doc);
    ReadAs<GameSettings>(doc);
    ReadAs<UI::BindData::SaveSlotData>(doc);
    ReadAs<LanguageSettings>(doc);
    ReadAs<QuestDataHolder>(doc);
    ReadAs<Quest>(doc);
    ReadAs<QuestDefine>(doc);
    ReadAs<QuestCondition>(doc);
    ReadAs<BaseTool::Entry>(doc);
}

void BuildSceneOrTemplate(std::string_view text) {
    engine::Json doc;
    try {
        doc = engine::ParseJson(text);
    } catch (const engine::Json::exception&) {
        return;
    }
    engine::Scene* scene = engine::World::CreateScene("Fuzz");
    // {"root": {...}} is a template with that root, {"name": "A"} is its own root, and [] or
    // anything with "objects" goes to the scene builder.
    if (doc.is_object() && !doc.contains("objects")) {
        engine::Template t;
        t.path = "templates/Fuzz.json";
        t.root = doc.contains("root") ? doc["root"] : doc;
        // With {"root": 3} nothing is instantiated, yet the frames still run on the empty scene.
        if (t.root.is_object()) engine::Instantiate(t, engine::Vec3{});
    } else {
        engine::BuildSceneContents(scene, doc, "scenes/Fuzz.json");
    }
    engine::Loop::RunFrames(2, engine::Loop::kHeadlessDelta);
    engine::Loop::ResetWorld();
}

void ParseTable(std::string_view text) {
    TextTable table = ParseTextTable("Fuzz", text);
    for (const auto& [key, value] : table)
        if (key.size() > text.size() || value.size() > text.size()) Violated("a table entry is longer than its text");
}

void PlayInputScript(std::string_view text) {
    engine::Json doc;
    try {
        doc = engine::ParseJson(text);
    } catch (const engine::Json::exception&) {
        return;
    }
    engine::Scene* scene = engine::World::CreateScene("Fuzz");
    (void)scene;
    // A refused script runs no frames, but the reset below still removes the scene.
    if (engine::input::InputScript::Play(doc, "fuzz")) engine::Loop::RunFrames(4, engine::Loop::kHeadlessDelta);
    engine::Loop::ResetWorld();
}

void ReadStoreSettings(std::string_view text) {
    StoreSettings s = StoreSettingsFile::Parse(std::string(text), "fuzz/store.json");
    // NaN < 0 is false, so the sign test alone would let NaN through; zero is accepted.
    if (!std::isfinite(s.waitSeconds) || s.waitSeconds < 0) Violated("the store's wait bound is negative or not finite");
    const StoreSim::SimDelays& d = s.sim.delays;
    for (int delay : {d.init, d.splashLoad, d.splashShow, d.videoLoad, d.videoShow, d.currentAccount, d.login})
        if (delay < 0) Violated("a simulated delay is negative");
}

}  // namespace fuzzing
