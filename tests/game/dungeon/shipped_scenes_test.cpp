/*
 * Checks the game's real assets in two ways. Some tests read the JSON files directly, gather scene
 * names, text paths, effect kinds or sprite paths with the recursive collectors, and look each one
 * up where it should exist. The others load a scene through SceneManager, advance frames and
 * inspect the objects that result. These runs share the save, the open panels, the message bus and
 * the time scale, so the fixture's teardown resets them, and tests that loop over scenes reset
 * part of that state between rounds. LogCapture with ExpectNoErrors turns an error line logged
 * during a run into a failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/backend.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/story/dialogue_runner.h"
#include "engine/story/timeline_player.h"
#include "game/actors/actor.h"
#include "game/actors/combat/imitate_data.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/core/state_data_holder.h"
#include "game/actors/die_trigger.h"
#include "game/actors/input_handler.h"
#include "game/story/quest_so.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/template.h"
#include "game/dungeon/encounters/spawners.h"
#include "game/dungeon/exit.h"
#include "game/framework/msg_core.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/ui/ui_manager.h"
#include "engine/reflect/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/framework/Localization/language_manager.h"
#include "game/presentation/effects/effect_enum.h"
#include "game/presentation/ui/ui_type.h"
#include "game/story/story_manager.h"
#include "support/world_fixture.h"

using namespace engine;
using GameData::Persistent::PersistManager;


namespace {

namespace fs = std::filesystem;

// The fields that name a scene, in any scene, template or data asset; "level" rows of the level
// settings too.
const std::set<std::string> kSceneFields = {"toSceneName", "sceneName",  "newGameScene", "ContinueGameScene",
                                            "backScene",   "endScene",   "level",        "showSceneNames"};

// Walks the document depth first and adds a pair of scene name and file for each find. Duplicates
// stay, so a wrong name is reported for each file that holds it.
void CollectSceneNames(const Json& j, const std::string& file, std::vector<std::pair<std::string, std::string>>& out) {
    if (j.is_object()) {
        // An event entry that loads a scene by name (SceneLoadHandler.LoadScene).
        if (j.value("method", std::string()) == "LoadScene" && j.contains("arg") && j["arg"].is_string())
            out.emplace_back(j["arg"].get<std::string>(), file);
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (kSceneFields.count(it.key())) {
                // Only strings and arrays of strings count as names, so a number under "level" is
                // passed over. The recursion below adds nothing for a bare string, so an array of
                // two names yields two entries and not four.
                if (it.value().is_string()) out.emplace_back(it.value().get<std::string>(), file);
                if (it.value().is_array())
                    for (auto& v : it.value())
                        if (v.is_string()) out.emplace_back(v.get<std::string>(), file);
            }
            CollectSceneNames(it.value(), file, out);
        }
    } else if (j.is_array()) {
        for (auto& v : j) CollectSceneNames(v, file, out);
    }
}

// Every JSON file under these asset folders, with its path relative to the assets folder.
std::vector<std::pair<std::string, Json>> AssetJson(std::initializer_list<const char*> folders) {
    // The directory iterator throws when a folder is missing, so a mistyped folder name fails the
    // test and cannot pass as an empty list.
    std::vector<std::pair<std::string, Json>> files;
    for (const char* folder : folders)
        for (auto& e : fs::recursive_directory_iterator(fs::path(MIMIC_ASSETS_DIR) / folder)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            // generic_string writes forward slashes on each platform, so the names in failure
            // messages look like the paths used in the data.
            files.emplace_back(fs::relative(e.path(), MIMIC_ASSETS_DIR).generic_string(), Json::parse(in));
        }
    return files;
}

// Gathers the string values at any depth, in document order and with duplicates. Field names are
// not included, because iterating an object gives its values.
void CollectStrings(const Json& j, std::vector<std::string>& out) {
    if (j.is_string()) out.push_back(j.get<std::string>());
    if (j.is_object() || j.is_array())
        for (auto& v : j) CollectStrings(v, out);
}

// The effect kinds that components in data ask for, by the fields that name one.
void CollectEffectKinds(const Json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        // A component that leaves its effect out still asks for one, "Attack". An EffectCall
        // without "fields", one whose fields lack "effect" and a group row without "effect" all
        // add that kind.
        const std::string type = j.value("type", std::string());
        if (type == "EffectCall" || type == "EffectHandler")
            out.insert(j.contains("fields") ? j["fields"].value("effect", std::string("Attack")) : "Attack");
        if (type == "EffectCallGroup" && j.contains("fields") && j["fields"].contains("effects"))
            for (auto& d : j["fields"]["effects"]) out.insert(d.value("effect", std::string("Attack")));
        for (auto& v : j) CollectEffectKinds(v, out);
    } else if (j.is_array()) {
        for (auto& v : j) CollectEffectKinds(v, out);
    }
}

// Searches depth first and returns the first match, going through a child's whole subtree before
// its next sibling. The root itself is not compared, and inactive objects are found too. A null
// root gives null, so calls can be nested, as in looking for "Picture" under the result of a
// search for "StoryEnd1".
GameObject* FindUnder(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (const auto& child : root->children()) {
        if (child->name() == name) return child.get();
        if (GameObject* found = FindUnder(child.get(), name)) return found;
    }
    return nullptr;
}

// A type that occurs several times is listed once, and a component without type information is
// skipped.
std::set<std::string> TypeNames(const std::vector<Component*>& components) {
    std::set<std::string> names;
    for (Component* c : components)
        if (const TypeInfo* t = TypeOf(c)) names.insert(t->name);
    return names;
}

// Stands in for the hero's input switch, which the cut-scenes wait for before they play.
class HeroInputProbe : public Component, public Input::InputHandler {
public:
    // Starts true, so a false seen later can only come from a call to Working(false).
    bool working = true;
    void Working(bool w) override { working = w; }
    Vec2 GetMove() override { return {}; }
    std::vector<Ref<Skill>>* GetSkillInputs() override { return nullptr; }
    bool GetInputAttack() override { return false; }
};

// Text paths ("Table/Key") used by scenes, templates and dialogue graphs.
void CollectTextPaths(const Json& j, bool graph, std::set<std::string>& out) {
    // In a dialogue graph, "text", "speaker" and "path" hold text paths wherever they appear.
    // Elsewhere a "text" may be plain wording, so a "path" counts only when its object is a
    // LocalizationText.
    if (j.is_object()) {
        const bool localized = j.value("type", std::string()) == "LocalizationText";
        for (auto it = j.begin(); it != j.end(); ++it) {
            const bool wanted = (graph && (it.key() == "text" || it.key() == "speaker")) || it.key() == "path";
            if (wanted && it.value().is_string() && (graph || localized)) out.insert(it.value().get<std::string>());
            // A component keeps its values in a nested "fields" object that does not repeat the
            // type. The recursion would no longer know whose path it sees there, so it is read
            // from here, where the type is at hand.
            if (localized && it.key() == "fields" && it.value().contains("path"))
                out.insert(it.value()["path"].get<std::string>());
            const bool bubble = j.value("type", std::string()) == "BubbleDialogActor";
            if (it.key() == "fields" && bubble && it.value().contains("text"))
                out.insert(it.value()["text"].get<std::string>());  // a speech bubble's line
            // A row that says "Story/ShopOffer" is taken, while one that says "Yes" is literal
            // text and left out.
            if (it.key() == "branchs" && it.value().is_array())  // choice rows: a text with a slash is a text path
                for (auto& row : it.value())
                    if (row.is_object() && row.value("text", std::string()).find('/') != std::string::npos)
                        out.insert(row["text"].get<std::string>());
            CollectTextPaths(it.value(), graph, out);
        }
    } else if (j.is_array()) {
        for (auto& v : j) CollectTextPaths(v, graph, out);
    }
}

// Reads "key:value" lines and splits at the first colon, so "Greeting:Hello: you" maps "Greeting"
// to "Hello: you". Spaces are kept, lines without a colon are skipped, and a repeated key keeps
// its last value. A file that cannot be opened gives an empty table, which the caller has to treat
// as a failure.
std::map<std::string, std::string> ReadTable(const fs::path& file) {
    std::map<std::string, std::string> table;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // getline leaves the carriage return of a Windows line ending in place. Without this step
        // a line with an empty value would hold one character and pass the check for missing text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto colon = line.find(':');
        if (colon != std::string::npos) table[line.substr(0, colon)] = line.substr(colon + 1);
    }
    return table;
}

// Runs each test on the real assets with a fresh save and an initialised renderer.
class ShippedScenesTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        PersistManager::ResetForTests();
        // A fatal failure here keeps the test body from running, so scenes are not loaded without
        // a renderer. TearDown still runs in that case.
        ASSERT_TRUE(render::Init({true, 960, 540, "test"}));
    }
    void TearDown() override {
        // The game's own state is reset while the world still stands. The renderer is shut down
        // last, after the base fixture's teardown, so whatever that teardown releases still finds
        // a renderer.
        MsgFramework::MsgCore<float>::ClearForTests();
        UIManager::ResetForTests();
        PersistManager::ResetForTests();
        // A test may end with a panel open that has stopped time, and the next one would then wait
        // for frames in which nothing moves on.
        Time::setTimeScale(1);
        WorldTest::TearDown();
        render::Shutdown();
    }
    // Looks at the lines captured since the LogCapture was made, so the place where a test
    // declares it decides which steps must be free of errors. Lines of other levels pass, and each
    // error line is reported because the expectation does not stop the test.
    void ExpectNoErrors(const LogCapture& log, const std::string& where) {
        for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << where << ": " << line.text;
    }
};

TEST_F(ShippedScenesTest, TheTitleComesFirstAndEverySceneNamedInDataIsListed) {
    auto names = SceneManager::SceneNames();
    ASSERT_FALSE(names.empty());
    // The order of the list matters here, not just its content: the title has to be its first
    // entry.
    EXPECT_EQ(names.front(), "Start");
    for (const char* road : {"Home", "LevelSelect", "Level1", "Level2", "Level3", "Arena", "End"})
        EXPECT_TRUE(SceneManager::Exists(road)) << road;

    // Each name is kept with the file it came from, so a failure tells which asset to correct.
    std::vector<std::pair<std::string, std::string>> used;
    for (const char* folder : {"scenes", "templates", "data"})
        for (auto& e : fs::recursive_directory_iterator(fs::path(MIMIC_ASSETS_DIR) / folder)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            CollectSceneNames(Json::parse(in), fs::relative(e.path(), MIMIC_ASSETS_DIR).generic_string(), used);
        }
    // Without this check a collector that found nothing would let the loop below pass with nothing
    // tested.
    EXPECT_FALSE(used.empty());
    for (auto& [scene, file] : used) EXPECT_TRUE(SceneManager::Exists(scene)) << file << " names \"" << scene << "\"";
}

TEST_F(ShippedScenesTest, EveryTextPathOfScenesAndGraphsResolvesInEveryLanguage) {
    std::set<std::string> paths;
    for (const char* folder : {"scenes", "templates", "dialogues"})
        for (auto& e : fs::recursive_directory_iterator(fs::path(MIMIC_ASSETS_DIR) / folder)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            // The folder decides how the file is read: only those under "dialogues" are treated as
            // graphs.
            CollectTextPaths(Json::parse(in), std::string(folder) == "dialogues", paths);
        }
    // Any string in data that names a text table's key ("Quest/ArenaTrial", "Tips/TiredLines").
    const std::set<std::string> tables = {"UI", "Notice", "Tips", "End", "Quest", "Dialogue", "Story", "Card"};
    // A second pass catches text paths in fields that CollectTextPaths does not know. It goes by
    // the form of the string instead of the field that holds it.
    for (auto& [file, j] : AssetJson({"scenes", "templates", "data"})) {
        std::vector<std::string> strings;
        CollectStrings(j, strings);
        for (const std::string& v : strings) {
            auto slash = v.find('/');
            // Accepts a known table name, exactly one slash and no dot. "Quest/ArenaTrial" passes,
            // "Quest/Side/One" has a second slash, and "sprites/ui.json" fails already because
            // "sprites" is no table.
            if (slash != std::string::npos && tables.count(v.substr(0, slash)) &&
                v.find('/', slash + 1) == std::string::npos && v.find('.') == std::string::npos)
                paths.insert(v);
        }
    }
    // These three known paths show that the gathering above still works. If it broke, the loops
    // below would test too little and pass.
    ASSERT_TRUE(paths.count("Story/ShopOffer"));
    ASSERT_TRUE(paths.count("Quest/ArenaTrial"));
    ASSERT_TRUE(paths.count("Tips/TiredLines"));
    int languages = 0;
    for (auto& lang : fs::directory_iterator(fs::path(MIMIC_ASSETS_DIR) / "Language" / "Content")) {
        ++languages;
        for (const char* table : {"UI", "Notice", "Tips", "End", "Quest", "Dialogue", "Story"})
            EXPECT_FALSE(ReadTable(lang.path() / (std::string(table) + ".txt")).empty())
                << lang.path().filename() << " has no " << table;
        for (const std::string& path : paths) {
            auto slash = path.find('/');
            ASSERT_NE(slash, std::string::npos) << path;
            // The part before the slash names the file and the rest is the key, so
            // "Story/ShopOffer" is looked up as "ShopOffer" in this language's Story.txt.
            auto table = ReadTable(lang.path() / (path.substr(0, slash) + ".txt"));
            auto it = table.find(path.substr(slash + 1));
            // A key that is present with nothing after its colon counts as missing.
            EXPECT_TRUE(it != table.end() && !it->second.empty()) << lang.path().filename() << " lacks " << path;
        }
    }
    // The number is fixed on purpose of the check: adding or removing a language folder means
    // changing it here as well.
    EXPECT_EQ(languages, 11);
}

TEST_F(ShippedScenesTest, EverySceneRunsThreeHundredFramesWithoutAnErrorLine) {
    for (const std::string& name : SceneManager::SceneNames()) {
        // Each scene starts from a fresh save, so the result does not depend on what the scenes
        // before it stored.
        PersistManager::ResetForTests();
        // A new capture for each round ties an error to the scene that logged it.
        LogCapture log;
        ASSERT_NE(SceneManager::LoadSceneNow(name), nullptr) << name;
        Frames(300);
        ExpectNoErrors(log, name);
        // A scene can leave time stopped or a panel open after its frames, and both would carry
        // over into the next scene's run.
        Time::setTimeScale(1);
        UIManager::ResetForTests();
    }
}

TEST_F(ShippedScenesTest, HomePlaysItsIntroOncePerSave) {
    LogCapture log;
    ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
    // The hero is not looked up until a few frames have passed, as it is spawned after the load.
    Frames(3);
    GameObject* hero = GameObject::FindWithTag("Player");
    ASSERT_NE(hero, nullptr) << "InitPlayer spawned the hero";
    // Takes the first component on the hero that implements the input interface. The probe is
    // added only when there is none, because the intro waits for such a switch and would otherwise
    // not start.
    Input::InputHandler* input = nullptr;  // the hero's own switch, or a stand-in where it has none
    for (Component* c : hero->GetComponents<Component>())
        if (!input) input = dynamic_cast<Input::InputHandler*>(c);
    auto* probe = input ? nullptr : hero->AddComponent<HeroInputProbe>();
    Frames(120);
    ASSERT_NE(StoryManager::instance.get(), nullptr);
    EXPECT_TRUE(StoryManager::instance->isShowing) << "a fresh save sees the intro";
    auto* intro = GameObject::FindByName("HomeIntroPlayer")->GetComponent<story::TimelinePlayer>();
    EXPECT_EQ(intro->state(), story::PlayState::Playing);
    EXPECT_NE(StoryManager::instance->_playerInputHandler.get(), nullptr) << "the show found the hero's input";
    // Only the probe has a flag that can be read here; with the hero's own input this check is
    // left out.
    if (probe) {
        EXPECT_FALSE(probe->working) << "the hero waits while the intro plays";
    }
    EXPECT_TRUE(GameObject::FindByName("ElderTalk")->GetComponent<story::DialogueRunner>()->isRunning());
    EXPECT_EQ(PersistManager::instance().GetValueByKey("HomeIntro"), std::optional<std::string>("-1"))
        << "starting the intro already marks it seen, so a skip counts";
    // The same save enters Home again: no intro.
    ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
    Frames(120);
    EXPECT_FALSE(StoryManager::instance->isShowing);
    ExpectNoErrors(log, "Home");
}

TEST_F(ShippedScenesTest, TheArenaWaveEndsInAWinAndOpensTheWayHome) {
    LogCapture log;
    ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    GameObject* exit = nullptr;
    // The argument true includes inactive objects, which is needed because the exit stays hidden
    // until the wave is over.
    for (Exit* e : GameObject::FindObjectsOfType<Exit>(true))
        if (e->toSceneName == "Home") exit = e->gameObject();
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->GetComponent<Exit>()->toPos, "FromArena");
    EXPECT_FALSE(exit->activeSelf());
    // This run watches the wave's clock, and nothing may stop time before it runs out: the idle hero
    // is kept alive (the monsters' jumps and flashes would fell it and open the death panel), and a
    // level-up panel (the monsters' blows also fell each other, which feeds the hero experience) is
    // closed at once.
    Ref<Actor> hero(GameObject::FindWithTag("Player")->GetComponent<Actor>());
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // Frames advance one at a time so that health is refilled and panels are closed after
            // each of them. A single call for all the frames would leave no chance to step in.
            Frames(1);
            if (Actor* h = hero.get()) h->DataHolder()->BaseData().HP = h->DataHolder()->BaseData().maxHP;
            if (UIManager::instance().getTopUI()) UIManager::instance().closeAll();
        }
    };
    // The exit must still be hidden after 1200 frames and be shown by 2040, which is 1200 plus
    // 840. A change to the wave's length has to keep its end between these two points.
    run(60 * 20);
    EXPECT_FALSE(exit->activeSelf()) << "the wave still runs";
    run(60 * 14);
    EXPECT_TRUE(exit->activeSelf()) << "the wave's end shows the exit";
    ExpectNoErrors(log, "Arena");
}

TEST_F(ShippedScenesTest, TheBossFallingOpensTheBossRoomsExitToTheLevelSelect) {
    // The arena only serves as a running scene; the boss room under test is built into it from its
    // template.
    ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    auto trigger = AssetStore::Load<Template>("templates/BossTrigger.json");
    ASSERT_NE(trigger, nullptr);
    GameObject* room = Instantiate(*trigger, Vec3{9, 4.5f, 0});
    auto* spawn = room->GetComponentInChildren<BossSpawn>();
    ASSERT_NE(spawn, nullptr);
    // The boss template has to be in place before Spawn is called, which this test does itself
    // instead of walking the hero into the room.
    spawn->target = AssetStore::Load<Template>("templates/Boss.json");
    // Returns the first exit found, hidden ones included. The room holds another exit that leads
    // to "Home", so this relies on the one to "LevelSelect" coming first in the template.
    Exit* exit = room->GetComponentInChildren<Exit>(true);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->toSceneName, "LevelSelect");
    spawn->Spawn();
    // The boss does not have to exist right after Spawn; it is looked for 150 frames later.
    Frames(150);
    ASSERT_NE(spawn->target_instance.get(), nullptr) << "the boss came";
    EXPECT_FALSE(exit->gameObject()->activeSelf());
    // Destroying the object stands in for a defeat in battle. The exit must react to the boss
    // being gone, however that came about.
    Destroy(spawn->target_instance.get());
    Frames(2);
    EXPECT_TRUE(exit->gameObject()->activeSelf());
}

TEST_F(ShippedScenesTest, EachEndingRowMarksItsEndingAndSaves) {
    // Each round picks the other row and starts from a fresh save, so a mark left by the first
    // ending cannot show up in the second.
    for (int ending : {0, 1}) {
        PersistManager::ResetForTests();
        ASSERT_NE(SceneManager::LoadSceneNow("End"), nullptr);
        Frames(5);
        GameObject* row = GameObject::FindByName(ending == 0 ? "Leave" : "Stay");
        ASSERT_NE(row, nullptr) << ending;
        const std::string path = ending == 0 ? "Story/Leave" : "Story/Stay";
        const std::string shown = row->GetComponentInChildren<ui::Text>()->text;
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(shown, LanguageManager::instance().getTextByFullPath(path)) << "the row reads its text path";
        row->GetComponent<ui::Button>()->onClick.Invoke();
        Frames(2);
        // Index 0 belongs to "Leave" and index 1 to "Stay", and 1 - ending is the one not chosen.
        // The objects count from one instead, so ending 0 shows "Ending1".
        const auto& ends = PersistManager::instance().gameData.storyEnd;
        EXPECT_EQ(ends[static_cast<std::size_t>(ending)].value, "1") << ending;
        EXPECT_EQ(ends[static_cast<std::size_t>(1 - ending)].value, "0") << ending;
        EXPECT_TRUE(GameObject::FindByName(ending == 0 ? "Ending1" : "Ending2")->activeSelf());
        EXPECT_TRUE(GameObject::FindByName("BackToTitle")->activeSelf());
        // Drops the save held in memory, so the value read after Load can only come from what the
        // row's click wrote out.
        PersistManager::ResetForTests();
        ASSERT_TRUE(PersistManager::instance().Load()) << "the row saved slot 0";
        EXPECT_EQ(PersistManager::instance().gameData.storyEnd[static_cast<std::size_t>(ending)].value, "1");
    }
}

TEST_F(ShippedScenesTest, EveryRoadSceneHoldsItsCameraSoundEffectAndInterfacePieces) {
    // What one scene is expected to hold. The flags hero and story add further pieces to those
    // needed in each scene, and coverAlpha is read only when hero is true.
    struct Case {
        const char* scene;
        const char* canvas;
        bool hero;
        float coverAlpha;  // hero scenes: black in generated levels, clear in hand-built ones
        bool story;
    };
    const Case cases[] = {{"Start", "Canvas", false, 0, false},      {"Home", "Canvas", true, 0, true},
                          {"LevelSelect", "SelectCanvas", false, 0, false}, {"Level1", "Canvas", true, 1, false},
                          {"Level2", "Canvas", true, 1, false},     {"Level3", "Canvas", true, 1, false},
                          {"Arena", "Canvas", true, 0, false},      {"End", "Canvas", false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        PersistManager::ResetForTests();
        ASSERT_NE(SceneManager::LoadSceneNow(c.scene), nullptr);
        GameObject* camera = GameObject::FindWithTag("MainCamera");
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->name(), "Main Camera");
        auto onCamera = TypeNames(camera->GetComponents<Component>());
        for (const char* t : {"Camera", "VirtualCamera", "CameraController", "CameraImpulseSource",
                              "CameraImpulseListener", "CameraBindRT"})
            EXPECT_TRUE(onCamera.count(t)) << "the main camera lacks " << t;
        GameObject* canvas = GameObject::FindByName(c.canvas);
        ASSERT_NE(canvas, nullptr);
        // Counts components anywhere in the scene, on inactive objects too, so a piece that starts
        // hidden is still found.
        auto present = TypeNames(GameObject::FindObjectsOfType<Component>(true));
        std::vector<const char*> needed = {"Canvas", "AudioManager", "AudioMixerController", "BGMPlay",
                                           "EffectManager"};
        if (c.hero)
            needed.insert(needed.end(), {"PlayerLevelManager", "ImitateController", "UIButtonInteract",
                                         "SkillButtonOffsetController"});
        if (c.story) needed.insert(needed.end(), {"StoryManager", "TalkController", "CinematicBars"});
        for (const char* t : needed) EXPECT_TRUE(present.count(t)) << "no " << t;
        if (c.hero) {
            // The search goes through all depths below the canvas, so these pieces may be moved
            // within it without breaking the test.
            EXPECT_NE(FindUnder(canvas, "HUD"), nullptr);
            GameObject* map = GameObject::FindWithTag("MapCamera");
            ASSERT_NE(map, nullptr);
            EXPECT_FALSE(map->GetComponent<Camera>()->enabled()) << "the map camera draws only while the map is open";
            GameObject* cover = FindUnder(canvas, "Cover");
            ASSERT_NE(cover, nullptr);
            // No frame has run since the load, so this is the alpha the scene starts with and not
            // one that a fade has already changed.
            EXPECT_FLOAT_EQ(cover->GetComponent<ui::Image>()->color.a, c.coverAlpha);
        } else {
            EXPECT_EQ(FindUnder(canvas, "Cover"), nullptr) << "only a hero scene holds \"Cover\"";
        }
        if (c.story) {
            EXPECT_NE(FindUnder(canvas, "Button-Skip"), nullptr);
        }
        Time::setTimeScale(1);
        UIManager::ResetForTests();
    }
}

TEST_F(ShippedScenesTest, EveryPanelAndEveryEffectKindInUseHasATemplate) {
    auto files = AssetJson({"scenes", "templates", "data"});
    std::map<std::string, std::string> panels;  // root name -> file, for templates labelled UIPanel
    std::set<std::string> effects;              // effect kinds that templates labelled Effect provide
    std::set<std::string> used;                 // effect kinds asked for
    for (auto& [file, j] : files) {
        // Runs before the labels are looked at, because scenes and data files ask for effects too
        // and would be skipped by the next line.
        CollectEffectKinds(j, used);
        if (!j.contains("labels") || !j.contains("root")) continue;
        const auto& labels = j["labels"];
        const Json& root = j["root"];
        // Panels are known by the name of their root object and not by file name, so renaming the
        // root breaks the match with the UIType of that name.
        if (std::find(labels.begin(), labels.end(), "UIPanel") != labels.end()) panels[root.value("name", "")] = file;
        // Only components on the template's root are searched; an Effect further down in its
        // children does not count as providing a kind.
        if (std::find(labels.begin(), labels.end(), "Effect") != labels.end())
            for (auto& comp : root.value("components", Json::array()))
                if (comp.value("type", "") == "Effect") effects.insert(comp["fields"].value("effectType", "Attack"));
    }
    // Takes the enum values from 1 up to SettingSkillButtonPanel. A panel type added after that
    // one is not covered until this bound is moved.
    for (int i = 1; i <= static_cast<int>(UIType::SettingSkillButtonPanel); ++i) {
        const std::string name(UITypeName(static_cast<UIType>(i)));
        EXPECT_TRUE(panels.count(name)) << "no panel template for " << name;
    }
    for (auto& [file, j] : files) {  // every panel that data opens is one of them
        // A std::function, because the lambda has to call itself to reach nested objects and
        // arrays.
        std::function<void(const Json&)> walk = [&](const Json& v) {
            if (v.is_object()) {
                if (v.contains("UIType") && v["UIType"].is_string()) {
                    // Both an unknown name and the valid name "Empty" fail, as neither stands for
                    // a panel that can be opened.
                    auto type = ParseUIType(v["UIType"].get<std::string>());
                    EXPECT_TRUE(type && *type != UIType::Empty) << file << " opens " << v["UIType"];
                }
                for (auto& x : v) walk(x);
            } else if (v.is_array()) {
                for (auto& x : v) walk(x);
            }
        };
        walk(j);
    }
    // These kinds need a template whether or not a data file asks for them. Adding them to the
    // same set means one loop checks both sources.
    for (int kind : {6, 7, 10, 13, 20, 48, 49, 52, 55, 56, 59}) used.insert(EnumName(static_cast<EffectEnum>(kind)));
    for (const std::string& kind : used) EXPECT_TRUE(effects.count(kind)) << "no Effect template of kind " << kind;
}

TEST_F(ShippedScenesTest, EverySpriteAndSoundPathInDataExists) {
    // Keeps each sheet after its first reading, since many strings name the same one. A sheet that
    // cannot be opened is stored as a null value, so it fails the object check for each string
    // that names it but is not opened again.
    std::map<std::string, Json> sheets;
    int checked = 0;
    for (auto& [file, j] :
         AssetJson({"scenes", "templates", "data", "animations", "tiles", "timelines", "dialogues"})) {
        std::vector<std::string> strings;
        CollectStrings(j, strings);
        for (const std::string& v : strings) {
            // rfind with position 0 matches only at the start of the string, so "sounds/" in the
            // middle of a text does not count.
            if (v.rfind("sounds/", 0) == 0) {
                ++checked;
                EXPECT_TRUE(fs::exists(fs::path(MIMIC_ASSETS_DIR) / v)) << file << " names " << v;
            } else if (v.rfind("sprites/", 0) == 0) {
                ++checked;
                // "sprites/hero.json#hero_idle_0" splits into the sheet "sprites/hero.json" and
                // the sprite "hero_idle_0". With no "#", hash is npos and substr returns the whole
                // string, so only the sheet is checked.
                auto hash = v.find('#');
                const std::string sheet = v.substr(0, hash);
                if (!sheets.count(sheet)) {
                    std::ifstream in(fs::path(MIMIC_ASSETS_DIR) / sheet);
                    sheets[sheet] = in ? Json::parse(in) : Json();
                }
                const Json& table = sheets[sheet];
                EXPECT_TRUE(table.is_object()) << file << " names the missing sheet " << sheet;
                if (hash != std::string::npos && table.is_object()) {
                    EXPECT_TRUE(table["sprites"].contains(v.substr(hash + 1))) << file << " names " << v;
                }
            }
        }
    }
    // Guards against a pass in which no path was recognised at all.
    EXPECT_GT(checked, 0);
}

TEST_F(ShippedScenesTest, TheBossRoomsWayHomeLandsOnTheFromLevelSpawn) {
    ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    auto trigger = AssetStore::Load<Template>("templates/BossTrigger.json");
    ASSERT_NE(trigger, nullptr);
    GameObject* room = Instantiate(*trigger, Vec3{9, 4.5f, 0});
    auto* spawn = room->GetComponentInChildren<BossSpawn>();
    spawn->target = AssetStore::Load<Template>("templates/Boss.json");
    Exit* home = nullptr;
    // Picks the exit by its destination, since the room has more than one and their order should
    // not matter here.
    for (Exit* e : room->GetComponentsInChildren<Exit>(true))
        if (e->toSceneName == "Home") home = e;
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->toPos, "FromLevel");
    EXPECT_TRUE(home->needPushKey) << "passing by on the way to the boss does not leave";
    spawn->Spawn();
    Frames(150);
    // Checked before it is used, so that the Destroy below acts on a boss that really appeared.
    ASSERT_NE(spawn->target_instance.get(), nullptr);
    EXPECT_FALSE(home->gameObject()->activeSelf());
    Destroy(spawn->target_instance.get());
    Frames(2);
    ASSERT_TRUE(home->gameObject()->activeSelf()) << "the boss's fall opens the way home";
    // Captures from here on, so the check at the end covers the way home and not the boss's
    // arrival or fall.
    LogCapture log;
    // Called directly in place of the key press that this exit needs.
    home->ExitScene();
    Frames(300);  // the win's slow motion, the fade, the load
    ASSERT_NE(SceneManager::GetSceneByName("Home"), nullptr);
    GameObject* hero = GameObject::FindWithTag("Player");
    GameObject* from = GameObject::FindByName("SpawnPoints/FromLevel");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(from, nullptr);
    // Allows 0.3 units on each axis, as the hero may settle a little after being placed. Depth is
    // not compared.
    EXPECT_NEAR(hero->position().x, from->position().x, 0.3f);
    EXPECT_NEAR(hero->position().y, from->position().y, 0.3f);
    ExpectNoErrors(log, "Home");
}

TEST_F(ShippedScenesTest, ABuiltLevelShowsItselfWithoutItsBuildLogWhetherLoadedAloneOrByTheSelect) {
    // Both ways in have to lead to the same end state: Level1 on its own, with the cover gone and
    // the hero present.
    for (const char* start : {"Level1", "LevelSelect"}) {
        SCOPED_TRACE(start);
        PersistManager::ResetForTests();
        GameData::Cache::PlayCacheManage::ClearCache();  // a fresh run: the select starts at Level1
        LogCapture log;
        ASSERT_NE(SceneManager::LoadSceneNow(start), nullptr);
        // 600 frames have to cover the whole way, which from the select includes loading the level
        // as well as building it.
        Frames(60 * 10);
        ASSERT_NE(SceneManager::GetSceneByName("Level1"), nullptr);
        EXPECT_EQ(SceneManager::GetSceneByName("LevelSelect"), nullptr) << "the select has gone";
        GameObject* cover = GameObject::FindByName("Canvas/Cover");
        ASSERT_NE(cover, nullptr);
        auto* image = cover->GetComponent<ui::Image>();
        // The cover may be lifted by switching its image off or by fading it out, and either is
        // accepted.
        EXPECT_TRUE(!image->enabled() || image->color.a == 0) << "the cover is lifted";
        EXPECT_EQ(GameObject::FindByName("Canvas/BuildLog"), nullptr) << "the build log is off the screen";
        EXPECT_NE(GameObject::FindWithTag("Player"), nullptr);
        ExpectNoErrors(log, start);
        Time::setTimeScale(1);
        UIManager::ResetForTests();
    }
}

TEST_F(ShippedScenesTest, ThePauseMenuOpensTheSaveSlotsAndLeadsBackToTheTitle) {
    LogCapture log;
    ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    Frames(3);
    UIManager::instance().Open(UIType::APanel);
    Frames(2);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the pause menu stops the game";
    GameObject* saves = GameObject::FindByName("SaveGame");
    ASSERT_NE(saves, nullptr);
    saves->GetComponent<ui::Button>()->onClick.Invoke();
    // The pause menu has set the time scale to 0, so the save panel has to open without relying on
    // scaled time.
    Frames(2);
    ASSERT_NE(UIManager::instance().getTopUI(), nullptr);
    // The panel is recognised by the name of its root object, the same name under which its
    // template is found.
    EXPECT_EQ(UIManager::instance().getTopUI()->gameObject()->name(), "SaveMenu");
    UIManager::instance().Close(UIType::Empty);
    Frames(2);
    GameObject* back = GameObject::FindByName("BackToTitle");
    ASSERT_NE(back, nullptr);
    back->GetComponent<ui::Button>()->onClick.Invoke();
    Frames(30);
    EXPECT_NE(SceneManager::GetSceneByName("Start"), nullptr);
    // The time scale outlives a scene change, so leaving through the menu has to undo the stop or
    // the title would stand still.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    ExpectNoErrors(log, "pause menu");
}

TEST_F(ShippedScenesTest, TheTitlesEndingsButtonShowsEachEndingsPicture) {
    LogCapture log;
    ASSERT_NE(SceneManager::LoadSceneNow("Start"), nullptr);
    Frames(3);
    GameObject* endings = GameObject::FindByName("Canvas/Menu/Endings");
    ASSERT_NE(endings, nullptr);
    endings->GetComponent<ui::Button>()->onClick.Invoke();
    Frames(2);
    ASSERT_NE(UIManager::instance().getTopUI(), nullptr);
    GameObject* panel = UIManager::instance().getTopUI()->gameObject();
    EXPECT_EQ(panel->name(), "AchievementPanel");
    for (int i : {1, 2}) {
        // The inner search narrows to one ending's entry first, because both entries hold a child
        // called "Picture". If the entry is missing, the outer search receives null and returns
        // null.
        GameObject* picture = FindUnder(FindUnder(panel, "StoryEnd" + std::to_string(i)), "Picture");
        ASSERT_NE(picture, nullptr) << i;
        auto sprite = picture->GetComponent<ui::Image>()->getSprite();
        // Compares the sprite handles themselves, so the check relies on the store giving out the
        // same sprite again for the same path.
        EXPECT_EQ(sprite, AssetStore::Load<Sprite>("sprites/pictures.json#End" + std::to_string(i))) << i;
    }
    ExpectNoErrors(log, "Start");
}

TEST_F(ShippedScenesTest, TheLevelSettingsNameTheThreeLevelsEachWithItsOwnWalkOptions) {
    std::ifstream settings(fs::path(MIMIC_ASSETS_DIR) / "data/levels/LevelSettings.json");
    const Json doc = Json::parse(settings);
    std::vector<std::string> levels;
    for (auto& row : doc["fields"]["Levels"]) levels.push_back(row["level"].get<std::string>());
    // Compares as a list, so the order of the rows is fixed along with their names.
    EXPECT_EQ(levels, (std::vector<std::string>{"Level1", "Level2", "Level3"}));
    // A set, so shared assets show up in its size: if two of the three levels named the same file,
    // 2 names would stand against 3 levels.
    std::set<std::string> options;
    for (const std::string& level : levels) {
        std::vector<std::string> strings;
        std::ifstream in(fs::path(MIMIC_ASSETS_DIR) / ("scenes/" + level + ".json"));
        CollectStrings(Json::parse(in), strings);
        for (const std::string& v : strings)
            if (v.rfind("data/walk/", 0) == 0) {
                EXPECT_TRUE(fs::exists(fs::path(MIMIC_ASSETS_DIR) / v)) << level << " names " << v;
                options.insert(v);
            }
    }
    EXPECT_EQ(options.size(), levels.size()) << "one SimpleWalkOptions asset per level";
}

TEST_F(ShippedScenesTest, AFallenSlimeCountsForTheSlimeHuntOnceItIsAccepted) {
    ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    Frames(2);
    auto hunt = AssetStore::Load<QuestSO>("data/quests/SlimeHunt.json");
    ASSERT_NE(hunt, nullptr);
    EXPECT_TRUE(hunt->questDefine.repeatable);
    EXPECT_EQ(hunt->questDefine.reward, 30);
    // A reference into the current save, so the quest added here is the one that the slime's death
    // is counted against. Resetting the save would leave it dangling.
    auto& book = PersistManager::instance().gameData.questDataHolder;
    book.AddQuest(hunt->questDefine);
    // Spawned slimes are matched by the start of their name, and any one of them will do.
    GameObject* slime = nullptr;
    for (GameObject* o : AllRootObjects())
        if (o->name().rfind("Slime", 0) == 0) slime = o;
    ASSERT_NE(slime, nullptr);
    auto* dies = slime->GetComponent<Combat::DieTrigger>();  // the slime's death hook
    // The hunt counts calls of the hook and not separate slimes, so one slime can stand for all
    // five. Four calls leave the quest waiting, and the fifth makes it deliverable.
    for (int i = 0; i < 4; ++i) dies->Trigger();
    EXPECT_TRUE(book.CheckState(hunt->questDefine, QuestState::Wait)) << "four of five";
    dies->Trigger();
    EXPECT_TRUE(book.CheckState(hunt->questDefine, QuestState::Deliverable));
}

TEST_F(ShippedScenesTest, TheGamesTemplatesAndDataAssetsAreShipped) {
    const fs::path assets(MIMIC_ASSETS_DIR);
    for (const char* name : {"DamagePop", "Bubble", "HUD", "LevelIcon", "BossTrigger", "Shop", "SpawnMarker",
                             "WatchByDis", "Player", "Slime", "Caster", "Toad", "Bat", "Boss", "Bolt", "CasterBolt",
                             "Crate", "Pot", "Barrel", "DebrisWood", "UIBranchButton"})
        EXPECT_TRUE(fs::exists(assets / "templates" / (std::string(name) + ".json"))) << name;
    // Pairs a data file with the type name it must declare, so a file that exists but holds
    // another kind of asset fails too.
    struct Asset {
        const char* path;
        const char* type;
    };
    const Asset data[] = {{"data/state/Hero.json", "PlayerDataDefine"},
                          {"data/state/Slime.json", "StateDataDefine"},
                          {"data/skill/HeroSlash.json", "SkillDefine"},
                          {"data/levels/LevelSettings.json", "LevelSettings"},
                          {"data/keys/HomeIntro.json", "ShowObjectKey"},
                          {"data/quests/ArenaTrial.json", "QuestSO"},
                          {"data/quests/SlimeHunt.json", "QuestSO"}};
    for (const Asset& a : data) {
        std::ifstream in(assets / a.path);
        ASSERT_TRUE(in) << a.path;
        EXPECT_EQ(Json::parse(in).value("type", ""), a.type) << a.path;
    }
    for (const char* path : {"timelines/HomeIntro.json", "dialogues/Intro.json", "dialogues/Elder.json",
                             "dialogues/Shop.json", "dialogues/EndChoice.json"})
        EXPECT_TRUE(fs::exists(assets / path)) << path;
    auto trial = AssetStore::Load<QuestSO>("data/quests/ArenaTrial.json");
    ASSERT_NE(trial, nullptr);
    // Fatal on purpose, since the lines below read the first condition and need it to be there.
    ASSERT_EQ(trial->questDefine.conditions.size(), 1u);
    EXPECT_EQ(trial->questDefine.conditions[0].name, "ArenaWin");
    EXPECT_EQ(trial->questDefine.conditions[0].count, 1);
    EXPECT_EQ(trial->questDefine.reward, 50);
    std::ifstream key(assets / "templates/UIBranchButton.json");
    EXPECT_EQ(Json::parse(key).value("key", ""), "UIBranchButton");
}

TEST_F(ShippedScenesTest, EveryFormHasItsDrawnAvatarForTheHud) {
    for (const char* form : {"hero", "slime", "caster", "toad", "bat", "boss"}) {
        GameData::Cache::ImitateData data;
        // For "slime" this loads "sprites/slime.json#slime_idle_0", and AvatarPicture must turn it
        // into "sprites/ui.json#ui_avatar_slime_0". A new form therefore needs sprites named after
        // both patterns.
        data.avatar = AssetStore::Load<Sprite>("sprites/" + std::string(form) + ".json#" + form + "_idle_0");
        ASSERT_NE(data.avatar, nullptr) << form;
        EXPECT_EQ(GameData::Cache::ImitateData::AvatarPicture(data),
                  AssetStore::Load<Sprite>("sprites/ui.json#ui_avatar_" + std::string(form) + "_0"))
            << form;
    }
}

}  // namespace
