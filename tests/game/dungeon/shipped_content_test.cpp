// Checks over the shipped game's data as it ships: every component type the game registers is
// used by a scene or template, every scene's sound service has its clips, every scene with a hero
// has its screen image, speech bubbles and map opener, every control of a shipped panel or scene is
// bound to something, and every level's build chain scatters breakables that block no way.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/render/backend.h"
#include "engine/render/tilemap.h"
#include "engine/scene/scene_manager.h"
#include "engine/story/dialogue_runner.h"
#include "engine/story/dialogue_view.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/actors/combat/contact_handlers.h"
#include "game/dungeon/generator/map_object_generators.h"
#include "game/dungeon/generator/room_generators.h"
#include "game/dungeon/level/game_controller.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/audio/audio_manager.h"
#include "game/presentation/effects/effect_manager.h"
#include "game/presentation/ui/panel_hotkey.h"
#include "game/presentation/ui/ui_base.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/story/bubble_dialog_manager.h"
#include "support/world_fixture.h"

using namespace engine;
using GameData::Persistent::PersistManager;

namespace {

namespace fs = std::filesystem;

// Component types that no scene or template needs to name, each with its reason.
const std::map<std::string, std::string> kUnusedOnPurpose = {
    // Built from code.
    {"DestroyTrigger", "added by the boss's spawner to the boss it makes, and by EnemiesEmptyCheck to each monster it watches"},
    // Parts the shipped game does without, each with the reason.
    {"CalcPlayCacheDamgeHandler", "it takes the bonus and one critical roll as it starts: the hero's skill copies get his bonus as they are made and roll at each hit, his sword reads the bonus at each hit, and nothing else of his deals damage"},
    {"CorridorFirstGenerator", "the level chain's object steps read BFSMapGenerator's rooms; a corridor-first map has none for the shop, the boss or the monsters"},
    {"ObjectGenerator", "the Arena's hearts come as DurationGenerator's timed series; no shipped spawner runs without end"},
    {"EnemiesEmptyCheck", "a level's monsters are switched off by their distance watchers, which it does not wait for; the Arena's trial ends on its clock and the boss room on the boss's own death"},
    {"AutoLoadController", "the title's menu loads the slots; a scene loading one as it starts would replace the slot a load row chose"},
    {"SceneLoadHandler", "each scene change has its own loader (exits, title menu, level select, death, back to title)"},
    {"UIAutoScroll", "no shipped list outgrows its view: four load rows, three save rows, eleven languages all show"},
    {"SingleFace", "the shipped shots turn to their flight with RotateToMoveDir; none is a picture that may only mirror"},
    {"SingleMoveToPlayer", "a monster's shot may be fired by the hero in its form, and one aimed at the hero would fly at its own firer"},
    {"WaitToLayerTarget", "its sense mask is fixed data: a monster's homing shot fired by the hero in its form would home on him"},
    {"WaitStateOnEnable", "the cut-scenes stop the hero through StoryManager, the arrival through TeleportFinishEffect"},
    {"BindRTResolutions", "the screen image stretches over the canvas; sized in texels it would fill only part of a window under 1920x1080"},
    {"BindSprite", "no shipped picture copies another's: each actor's animator draws its own renderer"},
    {"SpriteFieldBind", "the HUD's avatar is the form's own art, set by the imitation; no interface image shows a world sprite"},
    {"DeviceInit", "the backend already runs at 60 frames a second and no main render texture needs widening"},
    // Demo and test support.
    {"DebugData", "a debugging aid of the level manager"},
};

// The component types named in the "components" of every shipped scene and template.
void CollectComponentTypes(const Json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (auto it = j.find("components"); it != j.end() && it->is_array())
            for (const Json& c : *it)
                if (c.is_object() && c.contains("type") && c["type"].is_string()) out.insert(c["type"].get<std::string>());
        for (const auto& v : j) CollectComponentTypes(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) CollectComponentTypes(v, out);
    }
}

// The names the game's own sources register (not the engine's toolkit, not test support).
std::set<std::string> GameRegistrations() {
    const fs::path game = fs::path(MIMIC_ASSETS_DIR).parent_path() / "game";
    const std::regex plain(R"(MIMIC_REGISTER\(\s*([A-Za-z_:][\w:]*)\s*\))");
    const std::regex named(R"(MIMIC_REGISTER_NAMED\(\s*[\w:]+\s*,\s*"([^"]+)\"\s*\))");
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(game)) {
        if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
        std::ifstream in(e.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator m(text.begin(), text.end(), plain), end; m != end; ++m) {
            std::string name = (*m)[1];
            if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
            names.insert(name);
        }
        for (std::sregex_iterator m(text.begin(), text.end(), named), end; m != end; ++m) names.insert((*m)[1]);
    }
    return names;
}

class ShippedContentTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        PersistManager::ResetForTests();
        ASSERT_TRUE(render::Init({true, 960, 540, "content"}));
    }
    void TearDown() override {
        UIManager::ResetForTests();
        PersistManager::ResetForTests();
        Time::setTimeScale(1);
        WorldTest::TearDown();
        render::Shutdown();
    }
    // Loads a shipped scene on a fresh save and lets it settle (a level builds itself).
    void Open(const std::string& scene) {
        PersistManager::ResetForTests();
        UIManager::ResetForTests();
        Time::setTimeScale(1);
        ASSERT_NE(SceneManager::LoadSceneNow(scene), nullptr) << scene;
        Frames(60);
    }
};

TEST_F(ShippedContentTest, EveryComponentTypeTheGameRegistersIsUsedByShippedData) {
    std::set<std::string> used;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& e : fs::directory_iterator(fs::path(MIMIC_ASSETS_DIR) / folder)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            CollectComponentTypes(Json::parse(in), used);
        }
    std::vector<const TypeInfo*> usedTypes;
    for (const std::string& name : used)
        if (const TypeInfo* t = Registry::Find(name)) usedTypes.push_back(t);
    std::vector<std::string> unused;
    for (const std::string& name : GameRegistrations()) {
        const TypeInfo* type = Registry::Find(name);
        if (!type || !type->createComponent) continue;  // a data asset, or a base never made alone
        bool inUse = false;
        for (const TypeInfo* u : usedTypes) inUse = inUse || u->DerivesFrom(*type);
        if (!inUse && !kUnusedOnPurpose.count(name)) unused.push_back(name);
    }
    std::string list;
    for (const std::string& n : unused) list += " " + n;
    EXPECT_TRUE(unused.empty()) << "registered but used by no shipped scene or template:" << list;
    // The list stays true: a type that the shipped data has come to use leaves it.
    for (const auto& [name, reason] : kUnusedOnPurpose) {
        EXPECT_FALSE(used.count(name)) << name << " is used by the shipped data now: take it off the list";
    }
}

TEST_F(ShippedContentTest, EverySceneWithASoundServiceHasEveryClip) {
    for (const std::string& name : SceneManager::SceneNames()) {
        SCOPED_TRACE(name);
        Open(name);
        AudioManager* audio = GameObject::FindObjectOfType<AudioManager>(true);
        if (!audio) continue;
        const std::pair<const char*, const std::shared_ptr<AudioClip>*> clips[] = {
            {"jumpClip", &audio->jumpClip},         {"dashClip", &audio->dashClip},
            {"duangClip", &audio->duangClip},       {"damageClip", &audio->damageClip},
            {"bloodClip", &audio->bloodClip},       {"switchImitate", &audio->switchImitate},
            {"openUI", &audio->openUI},             {"paperClip", &audio->paperClip},
            {"doorClip", &audio->doorClip},         {"explosionClip", &audio->explosionClip},
            {"transfer", &audio->transfer},         {"transferInvert", &audio->transferInvert}};
        for (const auto& [slot, clip] : clips) EXPECT_TRUE(*clip) << "the empty clip slot " << slot;
    }
}

TEST_F(ShippedContentTest, EverySceneWithAHeroHasItsScreenImageSpeechBubblesMapOpenerAndDialogueView) {
    int heroScenes = 0;
    for (const std::string& name : SceneManager::SceneNames()) {
        SCOPED_TRACE(name);
        if (name.ends_with("Demo")) continue;  // the demos show pieces, not the game
        Open(name);
        if (!GameObject::FindWithTag("Player")) continue;
        ++heroScenes;
        EffectManager* effects = GameObject::FindObjectOfType<EffectManager>(true);
        ASSERT_NE(effects, nullptr);
        EXPECT_NE(effects->SRtarget.get(), nullptr) << "no SRtarget";
        EXPECT_NE(GameObject::FindObjectOfType<BubbleDialogManager>(true), nullptr) << "no BubbleDialogManager";
        bool mapOpener = false;
        for (PanelHotkey* key : GameObject::FindObjectsOfType<PanelHotkey>(true)) mapOpener = mapOpener || key->type == UIType::MapMenu;
        EXPECT_TRUE(mapOpener) << "nothing opens the map";
        // A talk (the levels' shop keeper too) needs the panel that shows its lines and choices.
        if (!GameObject::FindObjectsOfType<story::DialogueRunner>(true).empty()) {
            EXPECT_NE(GameObject::FindObjectOfType<story::DialogueView>(true), nullptr) << "dialogues but no view";
        }
    }
    EXPECT_GE(heroScenes, 5) << "Home, the Arena and the three levels";
}

// A control is bound when its own event has an entry or a listener, or when a component beside it
// takes its part (a menu row, an on-screen button, a setting's binding).
int Bindings(GameObject* o) {
    int n = 0;
    if (auto* b = o->GetComponent<ui::Button>()) n += b->onClick.persistentCount() + b->onClick.listenerCount();
    if (auto* t = o->GetComponent<ui::Toggle>()) n += t->onValueChanged.persistentCount() + t->onValueChanged.listenerCount();
    if (auto* s = o->GetComponent<ui::Slider>()) n += s->onValueChanged.persistentCount() + s->onValueChanged.listenerCount();
    if (auto* d = o->GetComponent<ui::Dropdown>()) n += d->onValueChanged.persistentCount() + d->onValueChanged.listenerCount();
    return n;
}

void ExpectEveryControlBound(GameObject* root, const std::string& where) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // A bar drawn by a slider that takes no input is a display, and a row template waiting
        // switched off is bound by whatever copies it.
        auto* selectable = o->GetComponent<ui::Selectable>();
        const bool control = o->activeInHierarchy() && selectable && selectable->interactable &&
                             (o->GetComponent<ui::Button>() || o->GetComponent<ui::Toggle>() ||
                              o->GetComponent<ui::Slider>() || o->GetComponent<ui::Dropdown>());
        if (control) {
            EXPECT_GT(Bindings(o), 0) << where << ": " << o->path() << " is bound to nothing";
        }
        for (const auto& child : o->children()) stack.push_back(child.get());
    }
}

TEST_F(ShippedContentTest, EveryControlOfAShippedPanelOrSceneIsBoundToSomething) {
    for (const std::string& name : SceneManager::SceneNames()) {
        SCOPED_TRACE(name);
        Open(name);
        for (GameObject* root : AllRootObjects()) ExpectEveryControlBound(root, name);
    }
    Open("Home");
    for (UIType type : {UIType::APanel, UIType::SaveMenu, UIType::MapMenu, UIType::LevelUpSelectUI, UIType::DeadPanel,
                        UIType::SettingMenu, UIType::SkipStoryPanel, UIType::NoticePanel, UIType::AchievementPanel,
                        UIType::SettingSkillButtonPanel}) {
        const std::string panel(UITypeName(type));
        SCOPED_TRACE(panel);
        UIManager::instance().Open(type);
        Frames(3);
        UIBase* top = UIManager::instance().getTopUI();
        ASSERT_NE(top, nullptr);
        ExpectEveryControlBound(top->gameObject(), panel);
        UIManager::instance().closeAll();
        Frames(2);
    }
}

// Every object of the shipped data that deals damage on contact, found by walking "children".
void CollectDamageDealers(const Json& o, const std::string& where, std::vector<std::pair<std::string, const Json*>>& out) {
    if (!o.is_object()) return;
    if (auto it = o.find("components"); it != o.end() && it->is_array())
        for (const Json& c : *it)
            if (c.value("type", "").ends_with("DamageHandler") || c.value("type", "") == "CalcPlayCacheDamgeHandler") {
                out.emplace_back(where + "/" + o.value("name", "?"), &o);
                break;
            }
    for (const char* key : {"root", "objects", "children"})
        if (auto it = o.find(key); it != o.end()) {
            if (it->is_array())
                for (const Json& child : *it) CollectDamageDealers(child, where, out);
            else
                CollectDamageDealers(*it, where, out);
        }
}

TEST_F(ShippedContentTest, EveryShippedHitPlaysItsSoundAndSparkByLayer) {
    std::vector<Json> files;
    std::vector<std::string> names;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& e : fs::directory_iterator(fs::path(MIMIC_ASSETS_DIR) / folder)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            files.push_back(Json::parse(in));
            names.push_back(e.path().filename().string());
        }
    std::vector<std::pair<std::string, const Json*>> dealers;
    for (size_t i = 0; i < files.size(); ++i) CollectDamageDealers(files[i], names[i], dealers);
    EXPECT_GE(dealers.size(), 10u) << "the hero's weapon and shots, every monster's hit box and shot";
    for (const auto& [where, o] : dealers) {
        std::set<std::string> types;
        for (const Json& c : (*o)["components"]) types.insert(c.value("type", ""));
        EXPECT_TRUE(types.count("AudioHandler")) << where << " hits without a sound";
        EXPECT_TRUE(types.count("EffectHandler")) << where << " hits without a spark";
        for (const Json& c : (*o)["components"])
            if (c.value("type", "") == "AudioHandler") {
                EXPECT_FALSE(c["fields"].value("audioClips", Json::array()).empty()) << where << " has no sound by layer";
            }
    }
}

// The floor cells reached from `from` in four-way steps over floor without a wall, not entering a
// cell in `blocked`.
std::set<std::pair<int, int>> Reached(const BFSMapGenerator& map, Tilemap& walls, Vec2i from, const std::set<std::pair<int, int>>& blocked) {
    std::set<std::pair<int, int>> seen{{from.x, from.y}};
    std::deque<Vec2i> open{from};
    while (!open.empty()) {
        const Vec2i c = open.front();
        open.pop_front();
        for (Vec2i s : {Vec2i{1, 0}, Vec2i{-1, 0}, Vec2i{0, 1}, Vec2i{0, -1}}) {
            const Vec2i n{c.x + s.x, c.y + s.y};
            if (!map.Floors()->contains(n) || walls.HasTile({n.x, n.y, 0}) || blocked.count({n.x, n.y}) || !seen.insert({n.x, n.y}).second) continue;
            open.push_back(n);
        }
    }
    return seen;
}

// Each level's chain holds the scatter step, which scatters breakables (crates, pots, barrels a
// player can smash) as the level builds, none in a corridor, and none cutting any floor off from
// the hero's start (a monster cannot smash one, and nobody has to).
TEST_F(ShippedContentTest, EachLevelChainScattersBreakablesThatBlockNoWay) {
    using ProceduralMap::Generator::PrefabGenerator;
    for (const char* level : {"Level1", "Level2", "Level3"}) {
        SCOPED_TRACE(level);
        Open(level);
        auto* chain = GameObject::FindObjectOfType<GameController>();
        ASSERT_NE(chain, nullptr);
        PrefabGenerator* scatter = nullptr;
        for (const auto& step : chain->generators)
            if (auto* s = step ? step->GetComponent<PrefabGenerator>() : nullptr) scatter = s;
        ASSERT_NE(scatter, nullptr) << "no scatter step in the build chain";
        ASSERT_TRUE(scatter->_floorMap);
        EXPECT_GT(scatter->_percent, 0);
        ASSERT_FALSE(scatter->_prefabs.empty());
        for (const auto& prefab : scatter->_prefabs) {
            ASSERT_TRUE(prefab);
            bool breaks = false;
            for (const Json& c : prefab->root.value("components", Json::array())) breaks = breaks || c.value("type", "") == "HitBoom";
            EXPECT_TRUE(breaks) << prefab->name << " does not break";
        }
        auto* map = GameObject::FindObjectOfType<BFSMapGenerator>();
        GameObject* hero = GameObject::FindWithTag("Player");
        ASSERT_TRUE(map && map->Floors() && map->_wallVisualizer && hero);
        // A breakable stands on its cell's centre and its body rises into the cell above.
        std::set<std::pair<int, int>> placed;
        int breakables = 0;
        for (const auto& child : scatter->_floorMap->gameObject()->children()) {
            if (!child->GetComponent<HitBoom>()) continue;
            ++breakables;
            const Vec2i c{static_cast<int>(std::floor(child->position().x)), static_cast<int>(std::floor(child->position().y))};
            for (Vec2i body : {c, Vec2i{c.x, c.y + 1}}) {
                EXPECT_FALSE(map->tilesCorridor.contains(body)) << "a breakable in a corridor at " << body.x << "," << body.y;
                placed.insert({body.x, body.y});
            }
        }
        EXPECT_GT(breakables, 0) << "no breakable to meet";
        Tilemap& walls = *map->_wallVisualizer->tilemap();
        const Vec2i start{static_cast<int>(std::floor(hero->position().x)), static_cast<int>(std::floor(hero->position().y))};
        const auto open = Reached(*map, walls, start, {});
        const auto around = Reached(*map, walls, start, placed);
        std::size_t cut = 0;
        for (const auto& c : open) cut += !placed.count(c) && !around.count(c);
        EXPECT_EQ(cut, 0u) << "floor cells the breakables cut off from the hero's start";
    }
}

}  // namespace
