#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/backend.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/story/dialogue_runner.h"
#include "engine/story/timeline_player.h"
#include "game/actors/actor.h"
#include "game/actors/core/state_data_holder.h"
#include "game/actors/input_handler.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/template.h"
#include "game/dungeon/encounters/spawners.h"
#include "game/dungeon/exit.h"
#include "game/framework/msg_core.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/ui/ui_manager.h"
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

void CollectSceneNames(const Json& j, const std::string& file, std::vector<std::pair<std::string, std::string>>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (kSceneFields.count(it.key())) {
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

// Stands in for the hero's input switch, which the cut-scenes wait for before they play.
class HeroInputProbe : public Component, public Input::InputHandler {
public:
    bool working = true;
    void Working(bool w) override { working = w; }
    Vec2 GetMove() override { return {}; }
    std::vector<Ref<Skill>>* GetSkillInputs() override { return nullptr; }
    bool GetInputAttack() override { return false; }
};

// Text paths ("Table/Key") used by scenes, templates and dialogue graphs.
void CollectTextPaths(const Json& j, bool graph, std::set<std::string>& out) {
    if (j.is_object()) {
        const bool localized = j.value("type", std::string()) == "LocalizationText";
        for (auto it = j.begin(); it != j.end(); ++it) {
            const bool wanted = (graph && (it.key() == "text" || it.key() == "speaker")) || it.key() == "path";
            if (wanted && it.value().is_string() && (graph || localized)) out.insert(it.value().get<std::string>());
            if (localized && it.key() == "fields" && it.value().contains("path")) out.insert(it.value()["path"].get<std::string>());
            CollectTextPaths(it.value(), graph, out);
        }
    } else if (j.is_array()) {
        for (auto& v : j) CollectTextPaths(v, graph, out);
    }
}

std::map<std::string, std::string> ReadTable(const fs::path& file) {
    std::map<std::string, std::string> table;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto colon = line.find(':');
        if (colon != std::string::npos) table[line.substr(0, colon)] = line.substr(colon + 1);
    }
    return table;
}

class ShippedScenesTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        PersistManager::ResetForTests();
        ASSERT_TRUE(render::Init({true, 960, 540, "test"}));
    }
    void TearDown() override {
        MsgFramework::MsgCore<float>::ClearForTests();
        UIManager::ResetForTests();
        PersistManager::ResetForTests();
        Time::setTimeScale(1);
        WorldTest::TearDown();
        render::Shutdown();
    }
    void ExpectNoErrors(const LogCapture& log, const std::string& where) {
        for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << where << ": " << line.text;
    }
};

TEST_F(ShippedScenesTest, TheTitleComesFirstAndEverySceneNamedInDataIsListed) {
    auto names = SceneManager::SceneNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Start");
    for (const char* road : {"Home", "LevelSelect", "Level1", "Level2", "Level3", "Arena", "End"})
        EXPECT_TRUE(SceneManager::Exists(road)) << road;

    std::vector<std::pair<std::string, std::string>> used;
    for (const char* folder : {"scenes", "templates", "data"})
        for (auto& e : fs::recursive_directory_iterator(fs::path(MIMIC_ASSETS_DIR) / folder)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            CollectSceneNames(Json::parse(in), fs::relative(e.path(), MIMIC_ASSETS_DIR).generic_string(), used);
        }
    EXPECT_FALSE(used.empty());
    for (auto& [scene, file] : used) EXPECT_TRUE(SceneManager::Exists(scene)) << file << " names \"" << scene << "\"";
}

TEST_F(ShippedScenesTest, EveryTextPathOfScenesAndGraphsResolvesInEveryLanguage) {
    std::set<std::string> paths;
    for (const char* folder : {"scenes", "templates", "dialogues"})
        for (auto& e : fs::recursive_directory_iterator(fs::path(MIMIC_ASSETS_DIR) / folder)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            CollectTextPaths(Json::parse(in), std::string(folder) == "dialogues", paths);
        }
    ASSERT_TRUE(paths.count("Story/ShopOffer"));
    int languages = 0;
    for (auto& lang : fs::directory_iterator(fs::path(MIMIC_ASSETS_DIR) / "Language" / "Content")) {
        ++languages;
        for (const std::string& path : paths) {
            auto slash = path.find('/');
            ASSERT_NE(slash, std::string::npos) << path;
            auto table = ReadTable(lang.path() / (path.substr(0, slash) + ".txt"));
            auto it = table.find(path.substr(slash + 1));
            EXPECT_TRUE(it != table.end() && !it->second.empty()) << lang.path().filename() << " lacks " << path;
        }
    }
    EXPECT_EQ(languages, 11);
}

TEST_F(ShippedScenesTest, EverySceneRunsThreeHundredFramesWithoutAnErrorLine) {
    for (const std::string& name : SceneManager::SceneNames()) {
        PersistManager::ResetForTests();
        LogCapture log;
        ASSERT_NE(SceneManager::LoadSceneNow(name), nullptr) << name;
        Frames(300);
        ExpectNoErrors(log, name);
        Time::setTimeScale(1);
        UIManager::ResetForTests();
    }
}

TEST_F(ShippedScenesTest, HomePlaysItsIntroOncePerSave) {
    LogCapture log;
    ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
    Frames(3);
    GameObject* hero = GameObject::FindWithTag("Player");
    ASSERT_NE(hero, nullptr) << "InitPlayer spawned the hero";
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
            Frames(1);
            if (Actor* h = hero.get()) h->DataHolder()->BaseData().HP = h->DataHolder()->BaseData().maxHP;
            if (UIManager::instance().getTopUI()) UIManager::instance().closeAll();
        }
    };
    run(60 * 20);
    EXPECT_FALSE(exit->activeSelf()) << "the wave still runs";
    run(60 * 14);
    EXPECT_TRUE(exit->activeSelf()) << "the wave's end shows the exit";
    ExpectNoErrors(log, "Arena");
}

TEST_F(ShippedScenesTest, TheBossFallingOpensTheBossRoomsExitToTheLevelSelect) {
    ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    auto trigger = AssetStore::Load<Template>("templates/BossTrigger.json");
    ASSERT_NE(trigger, nullptr);
    GameObject* room = Instantiate(*trigger, Vec3{9, 4.5f, 0});
    auto* spawn = room->GetComponentInChildren<BossSpawn>();
    ASSERT_NE(spawn, nullptr);
    spawn->target = AssetStore::Load<Template>("templates/Boss.json");
    Exit* exit = room->GetComponentInChildren<Exit>(true);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->toSceneName, "LevelSelect");
    spawn->Spawn();
    Frames(150);
    ASSERT_NE(spawn->target_instance.get(), nullptr) << "the boss came";
    EXPECT_FALSE(exit->gameObject()->activeSelf());
    Destroy(spawn->target_instance.get());
    Frames(2);
    EXPECT_TRUE(exit->gameObject()->activeSelf());
}

TEST_F(ShippedScenesTest, EachEndingRowMarksItsEndingAndSaves) {
    for (int ending : {0, 1}) {
        PersistManager::ResetForTests();
        ASSERT_NE(SceneManager::LoadSceneNow("End"), nullptr);
        Frames(5);
        GameObject* row = GameObject::FindByName(ending == 0 ? "Leave" : "Stay");
        ASSERT_NE(row, nullptr) << ending;
        row->GetComponent<ui::Button>()->onClick.Invoke();
        Frames(2);
        const auto& ends = PersistManager::instance().gameData.storyEnd;
        EXPECT_EQ(ends[static_cast<std::size_t>(ending)].value, "1") << ending;
        EXPECT_EQ(ends[static_cast<std::size_t>(1 - ending)].value, "0") << ending;
        EXPECT_TRUE(GameObject::FindByName(ending == 0 ? "Ending1" : "Ending2")->activeSelf());
        EXPECT_TRUE(GameObject::FindByName("BackToTitle")->activeSelf());
        PersistManager::ResetForTests();
        ASSERT_TRUE(PersistManager::instance().Load()) << "the row saved slot 0";
        EXPECT_EQ(PersistManager::instance().gameData.storyEnd[static_cast<std::size_t>(ending)].value, "1");
    }
}

}  // namespace
