/*
 * Writes small JSON assets and builds live actors from them, so a test decides the numbers an
 * actor starts with. SetUp clears the shared services and writes a sheet, two animator controllers
 * and one state asset. WriteActor turns an ActorSetup into a template file, and Spawn loads that
 * file and instantiates it. The static helpers then reach the actor's input, its numbers and its
 * state name. A test that needs other numbers writes its own state asset before it calls Spawn.
 */
#pragma once
// Small actors built from a template written for the test: a root with the actor component, an
// animator, a body, a sprite, a death hook and a scripted input; a "Core" child with the core
// components and one skill slot; a "VertigoPosition" child.
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/assets/template.h"
#include "engine/scene/scene_builder.h"
#include "game/actors/actor.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/core/state_data_holder.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/msg_core.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/ui/ui_manager.h"
#include "scripted_input.h"
#include "support/render_fixture.h"

namespace testing_support {

// The defaults describe a complete enemy that uses the assets from SetUp, so a test sets just the
// fields it is about. With core off the template has no data holder, and data is then ignored.
struct ActorSetup {
    // Becomes the root's component type. The exact value "Player" also selects PlayerDataHolder
    // instead of StateDataHolder.
    std::string type = "Enemy";
    std::string data = "data/state/T.json";  // empty: no data asset
    std::string controller = "animations/t.json";
    bool core = true;
    bool weapon = true;
};

class ActorTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Reset here as well as in TearDown, so nothing left by a test outside this fixture leaks
        // in.
        ResetServices();
        WriteSheet("t", {{"a", {1, 0, 0, 1}}, {"b", {0, 1, 0, 1}}, {"c", {0, 0, 1, 1}}});
        WriteController("animations/t.json", true);
        WriteController("animations/t_noattack.json", false);
        WriteState("data/state/T.json", R"("HP": 20, "maxHP": 20, "moveVelocity": 2)");
    }
    void TearDown() override {
        // The base goes first, so whatever its teardown still does to the services is wiped by the
        // reset after it.
        RenderTest::TearDown();
        ResetServices();
    }
    static void ResetServices() {
        GameData::Cache::PlayCacheManage::ResetForTests();
        MsgFramework::MsgCore<float>::ClearForTests();
        UIManager::ResetForTests();
        LanguageManager::ResetForTests();
        GameData::Persistent::PersistManager::ResetForTests();
    }
    // Idle and Run loop; Attack is 3 frames at 12 fps (0.25 s) and does not loop.
    void WriteController(const std::string& path, bool withAttack) {
        std::string clips = R"({"name": "Idle", "sheet": "t", "frames": ["a", "b"], "fps": 6, "loop": true},
                               {"name": "Run", "sheet": "t", "frames": ["b", "c"], "fps": 10, "loop": true})";
        // The piece brings its own leading comma, which keeps the array valid JSON with or without
        // it.
        if (withAttack)
            clips += R"(, {"name": "Attack", "sheet": "t", "frames": ["a", "b", "c"], "fps": 12, "loop": false})";
        WriteData(path, R"({"clips": [)" + clips + "]}");
    }
    // `fields` is the inside of a JSON object without its braces. It is pasted in unescaped, so
    // strings need their own quotes.
    void WriteState(const std::string& path, const std::string& fields, const std::string& type = "StateDataDefine") {
        WriteData(path, R"({"type": ")" + type + R"(", "fields": {"BaseData": {)" + fields + "}}}");
    }
    // `name` becomes both the file name and the root object's name, so a second call with the same
    // name overwrites the first template.
    std::string WriteActor(const std::string& name, const ActorSetup& setup = {}) {
        std::string holder = setup.type == "Player" ? "PlayerDataHolder" : "StateDataHolder";
        std::string data = setup.data.empty() ? "" : R"(, "fields": {"defaultStateData": ")" + setup.data + R"("})";
        std::string core = setup.core ? R"(, {"name": "Core", "components": [{"type": "CoreController"},
                {"type": "Movement"}, {"type": ")" + holder + R"(")" + data + R"(}],
              "children": [{"name": "Skills", "components": [{"type": "SkillController"}],
                            "children": [{"name": "Skill_0", "components": [{"type": "Skill"}]}]}]})"
                                     : "";
        // The 9 must match the id of the SpriteRenderer in the Weapon child below; the two pieces
        // are switched on and off together so the reference has a target.
        std::string weaponShow = setup.weapon ? R"(, {"type": "WeaponShow", "fields": {"WeaponRenderer": 9}})" : "";
        std::string weapon = setup.weapon ? R"(, {"name": "Weapon", "active": false, "id": 8,
                "components": [{"type": "SpriteRenderer", "id": 9, "fields": {"sprite": "sprites/t.json#c"}}]})"
                                         : "";
        std::string path = "templates/" + name + ".json";
        // Optional pieces go after a fixed entry of their list, WeaponShow among the components
        // and Weapon and Core among the children, since each starts with a comma.
        WriteData(path, R"({"root": {"name": ")" + name + R"(", "id": 1, "components": [
              {"type": ")" + setup.type + R"("},
              {"type": "Animator", "fields": {"runtimeAnimatorController": ")" + setup.controller + R"("}},
              {"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic"}},
              {"type": "BoxCollider2D"},
              {"type": "SpriteRenderer", "fields": {"sprite": "sprites/t.json#a"}},
              {"type": "DieTrigger"}, {"type": "ScriptedInput"})" +
                                   weaponShow + R"(],
            "children": [{"name": "VertigoPosition", "position": [0, 1, 0]},
                         {"name": "HitBox", "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true}}]})" +
                                   weapon + core + "]}}");
        return path;
    }
    // Returns null when instantiation fails or the root has no T. The template file is written
    // again on each call.
    template <class T = Actor> T* Spawn(const std::string& name, const ActorSetup& setup = {}, engine::Vec3 at = {}) {
        auto t = engine::AssetStore::Load<engine::Template>(WriteActor(name, setup));
        engine::GameObject* o = engine::Instantiate(*t, at);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static ScriptedInput* InputOf(AbstractrActor* a) { return a->GetComponent<ScriptedInput>(); }
    // A reference into the live data, so a test can change a number in the middle of a run. It
    // needs a setup with core on.
    static Core::StateData::BaseStateData& Numbers(AbstractrActor* a) { return a->DataHolder()->BaseData(); }
    static std::string Current(AbstractrActor* a) { return a->StateMachine().CurrentState()->StateName; }
};

}  // namespace testing_support
