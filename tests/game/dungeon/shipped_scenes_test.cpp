/*
 * Loads the shipped scenes, templates and data from the real asset folder and checks them in two
 * ways. Some tests parse the JSON directly: recursive collectors gather scene names, text paths,
 * effect kinds and asset paths, and the finds are looked up in the scene list, the language
 * tables, the templates or on disk. Others load a scene, run frames and read the live objects, the
 * HUD, the save data and the captured log. Saves, the run cache, open panels, the language and the
 * time scale outlive a scene, so the fixture and the loops put them back between runs. The later
 * tests measure controls and pictures in screen pixels at several window sizes.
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
#include "engine/render/sprite_renderer.h"
#include "engine/render/tilemap.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/input/on_screen_control.h"
#include "game/story/dialogue_panel.h"
#include "engine/ui/world_text.h"
#include "game/dungeon/level/game_controller.h"
#include "engine/input/input_script.h"
#include "game/presentation/ui/ui_base.h"
#include "engine/story/dialogue_runner.h"
#include "engine/story/timeline_player.h"
#include "game/actors/actor.h"
#include "game/actors/combat/player_level.h"
#include "game/actors/combat/imitate_data.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/core/state_data_holder.h"
#include "game/actors/combat/contact_handlers.h"
#include "game/actors/die_trigger.h"
#include "game/actors/enemy.h"
#include "game/actors/input_handler.h"
#include "game/story/quest_controller.h"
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

// Walks the whole tree and adds a pair of scene name and file for each mention, repeats included,
// so that a failure can name the file at fault. For example {"toSceneName": "Home"} in
// scenes/Arena.json adds ("Home", "scenes/Arena.json").
void CollectSceneNames(const Json& j, const std::string& file, std::vector<std::pair<std::string, std::string>>& out) {
    if (j.is_object()) {
        // An event entry that loads a scene by name (SceneLoadHandler.LoadScene).
        if (j.value("method", std::string()) == "LoadScene" && j.contains("arg") && j["arg"].is_string())
            out.emplace_back(j["arg"].get<std::string>(), file);
        // Iterators are used rather than a range loop because the key decides whether a value
        // names a scene.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (kSceneFields.count(it.key())) {
                if (it.value().is_string()) out.emplace_back(it.value().get<std::string>(), file);
                // A field may hold a list of names instead of one. Entries that are not strings
                // are passed over here and left to the recursion below.
                if (it.value().is_array())
                    for (auto& v : it.value())
                        if (v.is_string()) out.emplace_back(v.get<std::string>(), file);
            }
            // The recursion also enters values whose key matched. This counts nothing twice, since
            // a bare string is neither object nor array and a list of strings has no keys, yet
            // objects nested below such a field are still searched.
            CollectSceneNames(it.value(), file, out);
        }
    } else if (j.is_array()) {
        for (auto& v : j) CollectSceneNames(v, file, out);
    }
}

// Every JSON file under these asset folders, with its path relative to the assets folder.
std::vector<std::pair<std::string, Json>> AssetJson(std::initializer_list<const char*> folders) {
    // Reads the folders in the order given and keeps the parsed documents in memory, so a caller
    // can go over the same set more than once, as the panel and effect test does.
    std::vector<std::pair<std::string, Json>> files;
    for (const char* folder : folders)
        for (auto& e : fs::recursive_directory_iterator(fs::path(MIMIC_ASSETS_DIR) / folder)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            // The generic form writes the path with forward slashes on every platform, so messages
            // read like the paths used inside the data.
            files.emplace_back(fs::relative(e.path(), MIMIC_ASSETS_DIR).generic_string(), Json::parse(in));
        }
    return files;
}

// Gathers string values at any depth but not object keys, because a range loop over an object
// yields its values. {"a": "x", "b": ["y", 3]} gives "x" and "y". Callers pick out what they need
// by prefix or shape.
void CollectStrings(const Json& j, std::vector<std::string>& out) {
    if (j.is_string()) out.push_back(j.get<std::string>());
    if (j.is_object() || j.is_array())
        for (auto& v : j) CollectStrings(v, out);
}

// The effect kinds that components in data ask for, by the fields that name one.
void CollectEffectKinds(const Json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        // An event-list entry names a component type too, with the method it calls: not a part.
        const std::string type = j.contains("method") ? std::string() : j.value("type", std::string());
        // A component that leaves its effect out still counts as asking for "Attack", whether the
        // field or the whole "fields" object is absent. Without this default a missing "Attack"
        // template could go unnoticed.
        if (type == "EffectCall" || type == "EffectHandler")
            out.insert(j.contains("fields") ? j["fields"].value("effect", std::string("Attack")) : "Attack");
        // A group names one kind per row of its "effects" list, and a row without a kind counts as
        // "Attack" in the same way.
        if (type == "EffectCallGroup" && j.contains("fields") && j["fields"].contains("effects"))
            for (auto& d : j["fields"]["effects"]) out.insert(d.value("effect", std::string("Attack")));
        for (auto& v : j) CollectEffectKinds(v, out);
    } else if (j.is_array()) {
        for (auto& v : j) CollectEffectKinds(v, out);
    }
}

// Depth-first search below the root; the root's own name is not compared. It looks at children
// whether they are active or not, and the first match in tree order wins when names repeat. A null
// root gives null, so calls can be nested: a missing outer object simply ends in a null that the
// caller asserts on.
GameObject* FindUnder(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (const auto& child : root->children()) {
        if (child->name() == name) return child.get();
        if (GameObject* found = FindUnder(child.get(), name)) return found;
    }
    return nullptr;
}

// Holds the exact name of each component's registered type, not the names of its bases, so a
// derived component does not answer for its base here. A component without type information is
// left out, and several of one type become one entry.
std::set<std::string> TypeNames(const std::vector<Component*>& components) {
    std::set<std::string> names;
    for (Component* c : components)
        if (const TypeInfo* t = TypeOf(c)) names.insert(t->name);
    return names;
}

// Stands in for the hero's input switch, which the cut-scenes wait for before they play.
class HeroInputProbe : public Component, public Input::InputHandler {
public:
    // Starts true, so finding it false later shows that somebody called Working(false) on this
    // probe.
    bool working = true;
    void Working(bool w) override { working = w; }
    Vec2 GetMove() override { return {}; }
    // The probe gives no movement, no attack and no skill list, so it adds no input of its own to
    // the hero it is attached to.
    std::vector<Ref<Skill>>* GetSkillInputs() override { return nullptr; }
    bool GetInputAttack() override { return false; }
};

// Text paths ("Table/Key") used by scenes, templates and dialogue graphs.
void CollectTextPaths(const Json& j, bool graph, std::set<std::string>& out) {
    // The graph flag widens what counts. In a dialogue graph any "text", "speaker" or "path"
    // string is taken; in a scene or template a "path" counts just for LocalizationText, since
    // other components may use that key for something else.
    if (j.is_object()) {
        const bool localized = j.value("type", std::string()) == "LocalizationText";
        for (auto it = j.begin(); it != j.end(); ++it) {
            const bool wanted = (graph && (it.key() == "text" || it.key() == "speaker")) || it.key() == "path";
            if (wanted && it.value().is_string() && (graph || localized)) out.insert(it.value().get<std::string>());
            // The type name and the path sit on different levels: {"type": "LocalizationText",
            // "fields": {"path": "UI/Save"}}. Once the recursion is inside "fields" the type is
            // out of sight, so the path has to be read from the outer object here.
            if (localized && it.key() == "fields" && it.value().contains("path"))
                out.insert(it.value()["path"].get<std::string>());
            const bool bubble = j.value("type", std::string()) == "BubbleDialogActor";
            if (it.key() == "fields" && bubble && it.value().contains("text"))
                out.insert(it.value()["text"].get<std::string>());  // a speech bubble's line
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

// Reads one "key:value" pair per line. The split is at the first colon, so later colons stay in
// the text: "Hint:Time: 10" gives the key "Hint" and the value "Time: 10". Lines without a colon
// are skipped, a repeated key keeps its last value, and a file that cannot be opened gives an
// empty table, which the callers report as missing text.
std::map<std::string, std::string> ReadTable(const fs::path& file) {
    std::map<std::string, std::string> table;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // A file with Windows line ends leaves a carriage return behind where the stream does not
        // translate it. Kept, it would make an empty text look filled.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto colon = line.find(':');
        if (colon != std::string::npos) table[line.substr(0, colon)] = line.substr(colon + 1);
    }
    return table;
}

// Gives each test the real assets, a reset save manager and a 960 by 540 render target. A test
// that wants another size shuts the renderer down and starts it again itself; TearDown then closes
// whichever one is current.
class ShippedScenesTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        PersistManager::ResetForTests();
        ASSERT_TRUE(render::Init({true, 960, 540, "test"}));
    }
    // Undoes what a scene leaves behind in shared state. The time scale matters most: the pause
    // menu sets it to 0, and a following test would then run its frames with time standing still.
    // The renderer goes last, after the base fixture has finished with the world, mirroring the
    // order of SetUp.
    void TearDown() override {
        MsgFramework::MsgCore<float>::ClearForTests();
        UIManager::ResetForTests();
        PersistManager::ResetForTests();
        Time::setTimeScale(1);
        WorldTest::TearDown();
        render::Shutdown();
    }
    // Looks through the lines captured so far and reports each error line separately, so one run
    // shows them all. The capture must have been created before the load or the action under test,
    // since it is the source of the lines.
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

    // Names are gathered first and checked afterwards, so that one missing scene is reported once
    // for each place that mentions it.
    std::vector<std::pair<std::string, std::string>> used;
    for (const char* folder : {"scenes", "templates", "data"})
        for (auto& e : fs::recursive_directory_iterator(fs::path(MIMIC_ASSETS_DIR) / folder)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            CollectSceneNames(Json::parse(in), fs::relative(e.path(), MIMIC_ASSETS_DIR).generic_string(), used);
        }
    // Guards against an empty pass: if the collector stopped matching the data, the loop below
    // would have nothing to check and would succeed.
    EXPECT_FALSE(used.empty());
    for (auto& [scene, file] : used) EXPECT_TRUE(SceneManager::Exists(scene)) << file << " names \"" << scene << "\"";
}

// A back-to-title button hooks its own click; a click list that calls it too would load the
// title twice.
void CollectDoubleBackButtons(const Json& j, const std::string& file, std::vector<std::string>& out) {
    // Both signs must be on the same object: a BackStartMenu component, and a Button whose onClick
    // list has an entry of type BackStartMenu. One without the other is a normal way to wire a
    // button. The two flags are therefore fresh for each object, while the recursion goes on into
    // its children.
    if (j.is_object()) {
        if (j.contains("components") && j["components"].is_array()) {
            bool back = false, wired = false;
            for (const Json& c : j["components"]) {
                back = back || c.value("type", "") == "BackStartMenu";
                if (c.value("type", "") == "Button" && c.contains("fields"))
                    for (const Json& e : c["fields"].value("onClick", Json::array()))
                        wired = wired || e.value("type", "") == "BackStartMenu";
            }
            if (back && wired) out.push_back(file + ": " + j.value("name", std::string("?")));
        }
        for (auto it = j.begin(); it != j.end(); ++it) CollectDoubleBackButtons(it.value(), file, out);
    } else if (j.is_array()) {
        for (auto& v : j) CollectDoubleBackButtons(v, file, out);
    }
}

TEST_F(ShippedScenesTest, NoBackToTitleButtonIsClickedTwice) {
    std::vector<std::string> doubled;
    for (const char* folder : {"scenes", "templates"})
        for (auto& e : fs::recursive_directory_iterator(fs::path(MIMIC_ASSETS_DIR) / folder)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            CollectDoubleBackButtons(Json::parse(in), fs::relative(e.path(), MIMIC_ASSETS_DIR).generic_string(), doubled);
        }
    // The list is reported only now, so all doubled buttons show up in a single run.
    for (const std::string& where : doubled) ADD_FAILURE() << where << " calls BackStartMenu.Back from its click list too";
}

TEST_F(ShippedScenesTest, EveryTextPathOfScenesAndGraphsResolvesInEveryLanguage) {
    std::set<std::string> paths;
    for (const char* folder : {"scenes", "templates", "dialogues"})
        for (auto& e : fs::recursive_directory_iterator(fs::path(MIMIC_ASSETS_DIR) / folder)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            // Only the dialogue folder is read as graphs; with the flag set for scenes, every
            // plain "text" field there would be taken for a text path.
            CollectTextPaths(Json::parse(in), std::string(folder) == "dialogues", paths);
        }
    // Any string in data that names a text table's key ("Quest/ArenaTrial", "Tips/TiredLines").
    const std::set<std::string> tables = {"UI", "Notice", "Tips", "End", "Quest", "Dialogue", "Story", "Card"};
    for (auto& [file, j] : AssetJson({"scenes", "templates", "data"})) {
        std::vector<std::string> strings;
        CollectStrings(j, strings);
        for (const std::string& v : strings) {
            auto slash = v.find('/');
            // A string counts as a text key when it has exactly one slash, a known table name
            // before it and no dot. "Quest/ArenaTrial" passes; "data/quests/ArenaTrial.json" fails
            // at once because "data" is no table. A new table must be added to the set above, or
            // its keys in data go unchecked by this pass.
            if (slash != std::string::npos && tables.count(v.substr(0, slash)) &&
                v.find('/', slash + 1) == std::string::npos && v.find('.') == std::string::npos)
                paths.insert(v);
        }
    }
    // Three keys known to be in use show that the gathering above still works. If the data changed
    // shape and they were no longer found, the test would stop here instead of passing on a short
    // list.
    ASSERT_TRUE(paths.count("Story/ShopOffer"));
    ASSERT_TRUE(paths.count("Quest/ArenaTrial"));
    ASSERT_TRUE(paths.count("Tips/TiredLines"));
    int languages = 0;
    for (auto& lang : fs::directory_iterator(fs::path(MIMIC_ASSETS_DIR) / "Language" / "Content")) {
        ++languages;
        // An empty result covers both a missing file and one without a single "key:value" line.
        for (const char* table : {"UI", "Notice", "Tips", "End", "Quest", "Dialogue", "Story"})
            EXPECT_FALSE(ReadTable(lang.path() / (std::string(table) + ".txt")).empty())
                << lang.path().filename() << " has no " << table;
        for (const std::string& path : paths) {
            auto slash = path.find('/');
            ASSERT_NE(slash, std::string::npos) << path;
            // The part before the slash picks the file and the rest is the key in it:
            // "Notice/NotEnoughMoney" is looked up as "NotEnoughMoney" in Notice.txt. A key that
            // is present with nothing after its colon fails as well.
            auto table = ReadTable(lang.path() / (path.substr(0, slash) + ".txt"));
            auto it = table.find(path.substr(slash + 1));
            EXPECT_TRUE(it != table.end() && !it->second.empty()) << lang.path().filename() << " lacks " << path;
        }
    }
    // Each entry of the content folder counts as a language, so adding a language means raising
    // this number too.
    EXPECT_EQ(languages, 11);
}

TEST_F(ShippedScenesTest, EverySceneRunsThreeHundredFramesWithoutAnErrorLine) {
    for (const std::string& name : SceneManager::SceneNames()) {
        PersistManager::ResetForTests();
        // A capture of its own for each scene keeps one scene's errors from being blamed on the
        // next.
        LogCapture log;
        ASSERT_NE(SceneManager::LoadSceneNow(name), nullptr) << name;
        Frames(300);
        ExpectNoErrors(log, name);
        // A scene may have stopped time or opened a panel during its run. Both would carry over
        // into the next scene of the loop, which would then not really play its 300 frames.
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
    // The loop asks each of the hero's components whether it is an input handler and keeps the
    // first that is. The probe is added just when none is found, so that the show does not have
    // two to choose from.
    Input::InputHandler* input = nullptr;  // the hero's own switch, or a stand-in where it has none
    for (Component* c : hero->GetComponents<Component>())
        if (!input) input = dynamic_cast<Input::InputHandler*>(c);
    auto* probe = input ? nullptr : hero->AddComponent<HeroInputProbe>();
    // The frames run after the probe is in place, because the show looks up the hero's input
    // before it plays and would otherwise find none.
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
    // The value is read while the intro is still playing, which is what shows that the mark is set
    // at the start and not at the end.
    EXPECT_EQ(PersistManager::instance().GetValueByKey("HomeIntro"), std::optional<std::string>("-1"))
        << "starting the intro already marks it seen, so a skip counts";
    // Skipping takes the same save on to the state after the intro. The save manager is
    // deliberately not reset before the second load of Home, as a reset would make it a fresh save
    // and bring the intro back.
    StoryManager::instance->SkipShow();
    Frames(2);
    EXPECT_FALSE(StoryManager::instance->isShowing);
    EXPECT_NE(GameObject::FindByName("Elder"), nullptr) << "the elder stays for his quest once the intro is over";
    // The same save enters Home again: no intro.
    ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
    Frames(120);
    EXPECT_FALSE(StoryManager::instance->isShowing);
    ExpectNoErrors(log, "Home");
}

TEST_F(ShippedScenesTest, TheElderSpeaksHisLineWhenTheHeroComesNear) {
    LogCapture log;
    ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
    Frames(5);
    // On a fresh save the intro would still be playing and could hold the hero and the elder, so
    // it is ended before the hero is moved. The tests below that need Home in its everyday state
    // do the same.
    if (StoryManager::instance && StoryManager::instance->isShowing) StoryManager::instance->SkipShow();
    Frames(5);
    GameObject* hero = GameObject::FindWithTag("Player");
    GameObject* elder = GameObject::FindByName("Elder");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(elder, nullptr);
    // A lambda that searches afresh at each call, because the bubble is made when the hero comes
    // near and does not exist at the first look. It returns null both when there is no bubble and
    // when the bubble has no text.
    auto bubble = [&]() -> ui::Text* {
        GameObject* b = FindUnder(elder, "Bubble(Clone)");
        return b ? b->GetComponentInChildren<ui::Text>() : nullptr;
    };
    hero->setPosition({2, 2, 0});  // far off: nothing said
    Frames(10);
    EXPECT_EQ(bubble(), nullptr);
    // Puts the hero 2.4 units straight below the elder, so the distance depends on the elder's
    // place and the test survives his being moved in the scene.
    hero->setPosition({elder->position().x, elder->position().y - 2.4f, 0});
    Frames(10);
    ASSERT_NE(bubble(), nullptr) << "the elder greets the hero coming near";
    EXPECT_EQ(bubble()->text, LanguageManager::instance().getTextByFullPath("Dialogue/ElderBye"));
    ExpectNoErrors(log, "Home");
}

// A hero without the shop's price who asks to buy gets the notice in words, not its text key.
TEST_F(ShippedScenesTest, TheShopTellsAHeroWithoutGoldSoInWords) {
    LogCapture log;
    ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
    Frames(5);
    if (StoryManager::instance && StoryManager::instance->isShowing) StoryManager::instance->SkipShow();
    Frames(5);
    // Set after the load, so nothing done while the scene starts can give the hero money again
    // before he asks to buy.
    PersistManager::instance().gameData.playerData.money = 0;
    GameObject* keeper = GameObject::FindByName("ShopKeeper");
    ASSERT_NE(keeper, nullptr);
    auto* runner = keeper->GetComponent<story::DialogueRunner>();
    // The talk is driven through the runner itself rather than by key presses, with a frame after
    // each call so that the scene can react. The order matters: Choose has an answer to take only
    // once Continue has led past the offer.
    runner->StartDialogue();
    Frames(1);
    runner->Continue();  // past the offer to the choice
    Frames(1);
    runner->Choose(0);  // buy
    Frames(2);
    UIBase* top = UIManager::instance().getTopUI();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->gameObject()->name(), "NoticePanel");
    const std::string words = LanguageManager::instance().getTextByFullPath("Notice/NotEnoughMoney");
    ASSERT_FALSE(words.empty());
    // Comparing with the looked-up words, after making sure they are not empty, catches both a
    // panel that shows the raw key and one that shows nothing.
    EXPECT_EQ(top->gameObject()->Find("Text")->GetComponent<ui::Text>()->text, words);
    ExpectNoErrors(log, "Home");
}

TEST_F(ShippedScenesTest, TheArenaWaveEndsInAWinAndOpensTheWayHome) {
    LogCapture log;
    ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    GameObject* exit = nullptr;
    // The exit is still switched off at this point, so the search has to include inactive objects.
    // It is picked by where it leads and not by its name.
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
    bool gateHalfFaded = false;  // the gate over the opened exit seen part way through its fade
    std::vector<Ref<GameObject>> hearts;  // every heart the trial has offered, and when
    std::vector<float> heartTimes;
    // Steps one frame at a time because what it watches is brief: a heart may be gone and a fade
    // finished between two longer steps. Use it, and not Frames, for as long as the wave runs,
    // since it is also what keeps the hero alive and panels closed.
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            // A heart is new when no stored reference points to it, so one that lies on the floor
            // for many frames is recorded once, with the time of the first frame it was seen. The
            // references are Refs, which tolerate a heart being destroyed meanwhile.
            for (GameObject* o : AllRootObjects())
                if (o->name() == "Heart(Clone)" &&
                    std::none_of(hearts.begin(), hearts.end(), [o](const Ref<GameObject>& h) { return h.get() == o; })) {
                    hearts.emplace_back(o);
                    heartTimes.push_back(Time::time());
                }
            if (Actor* h = hero.get()) h->DataHolder()->BaseData().HP = h->DataHolder()->BaseData().maxHP;
            if (UIManager::instance().getTopUI()) UIManager::instance().closeAll();
            if (GameObject* fade = exit->activeInHierarchy() ? FindUnder(exit, "GateFade") : nullptr) {
                // Only an alpha strictly between 0.1 and 0.9 counts, so a gate that jumps from
                // solid to gone in one frame never sets the flag.
                const float a = fade->GetComponent<SpriteRenderer>()->GetColor().a;
                gateHalfFaded = gateHalfFaded || (a > 0.1f && a < 0.9f);
            }
        }
    };
    // A first trial: no boss, a handful of small monsters waiting.
    int waiting = 0;
    for (Enemy* e : GameObject::FindObjectsOfType<Enemy>()) {
        // rfind with position 0 can match only at the very start, so this asks whether the name
        // begins with "Boss"; it also catches a copy named "Boss(Clone)".
        EXPECT_NE(e->gameObject()->name().rfind("Boss", 0), 0u) << "the boss fights in the levels";
        ++waiting;
    }
    EXPECT_LE(waiting, 3);
    // The clock shows only while the wave runs.
    ui::Text* clock = FindUnder(GameObject::FindByName("Canvas/HUD"), "WaveTime")->GetComponent<ui::Text>();
    // Compares whole lines with the text captured so far, so a longer line that merely contains
    // the words does not count.
    auto logged = [&](const std::string& text) {
        return std::any_of(log.lines().begin(), log.lines().end(), [&](const auto& l) { return l.text == text; });
    };
    // The floor glows red while the trial runs, and a gate seals the way out until it is won.
    Tilemap* floor = FindUnder(GameObject::FindByName("Grid"), "Floor")->GetComponent<Tilemap>();
    GameObject* gate = GameObject::FindByName("SealedGate");
    ASSERT_NE(gate, nullptr);
    // Both channels are needed: a white floor has too much green to count as red, and a floor that
    // is merely darkened has too little red.
    auto reddened = [&] { return floor->GetColor().g < 0.9f && floor->GetColor().r > 0.9f; };
    // The checks sit at 30, 1230 and 2070 frames, which is 0.5, 20.5 and 34.5 seconds at 60 frames
    // a second: before the wave, well inside it, and after its end. A change to the wave's delay
    // or length has to keep these three points in their phases.
    run(30);
    EXPECT_EQ(clock->text, "") << "no \"00\" before the wave starts";
    EXPECT_FALSE(logged("Start G Mode"));
    EXPECT_FALSE(reddened());
    run(60 * 20);
    EXPECT_FALSE(exit->activeSelf()) << "the wave still runs";
    EXPECT_TRUE(logged("Start G Mode"));
    EXPECT_FALSE(clock->text.empty());
    EXPECT_TRUE(reddened());
    EXPECT_TRUE(gate->activeSelf());
    run(60 * 14);
    EXPECT_TRUE(exit->activeSelf()) << "the wave's end shows the exit";
    EXPECT_TRUE(logged("End G Mode"));
    EXPECT_EQ(clock->text, "") << "the clock is gone and covers nothing";
    EXPECT_FALSE(reddened());
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_TRUE(gateHalfFaded) << "the gate fades away over the exit";
    // A heart lies in the middle of the floor as the trial starts, and another every 10 s of it.
    ASSERT_EQ(heartTimes.size(), 3u);
    // The tolerance of 0.05 s is about three frames, as a heart's time is that of the frame in
    // which it was first seen.
    EXPECT_NEAR(heartTimes[1] - heartTimes[0], 10, 0.05);
    EXPECT_NEAR(heartTimes[2] - heartTimes[1], 10, 0.05);
    // The win ends the fight: no monster is left to act, now or later.
    EXPECT_TRUE(GameObject::FindObjectsOfType<Enemy>(true).empty());
    // Health is noted once the fight is over. The loop below calls Frames directly instead of run,
    // because run refills the hero's health each frame and would hide a blow that landed after the
    // win.
    const int health = hero->DataHolder()->BaseData().HP;
    for (int i = 0; i < 60 * 5; ++i) {
        Frames(1);
        if (UIManager::instance().getTopUI()) UIManager::instance().closeAll();
    }
    EXPECT_TRUE(GameObject::FindObjectsOfType<Enemy>(true).empty());
    EXPECT_EQ(hero->DataHolder()->BaseData().HP, health) << "nothing hurts the hero after the win";
    EXPECT_EQ(FindUnder(exit, "GateFade"), nullptr) << "the faded gate is gone";
    ExpectNoErrors(log, "Arena");
}

TEST_F(ShippedScenesTest, TheArenasThreeGuardsFelledLeaveAHeart) {
    ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    Frames(2);
    // The heart starts switched off, hence the search through inactive objects. It is found by its
    // RecoverState component first and then by name, so other things that heal are passed over.
    GameObject* heart = nullptr;
    for (Component* c : GameObject::FindObjectsOfType<RecoverState>(true))
        if (c->gameObject()->name() == "BountyHeart") heart = c->gameObject();
    ASSERT_NE(heart, nullptr);
    std::vector<Combat::DieTrigger*> guards;
    for (const auto& g : GameObject::FindByName("Guards")->children())
        guards.push_back(g->GetComponent<Combat::DieTrigger>());
    ASSERT_EQ(guards.size(), 3u);
    // Each guard's death hook is fired directly, without a fight. The heart is checked before
    // every trigger, with none, one and two guards felled, so a heart that comes too early fails
    // with the count in its message.
    for (std::size_t i = 0; i < guards.size(); ++i) {
        EXPECT_FALSE(heart->activeSelf()) << i << " felled";
        guards[i]->Trigger();
    }
    EXPECT_TRUE(heart->activeSelf()) << "the third guard's fall shows the heart";
}

// The elder wears a mark while one of his quests waits to be handed in; handing it in takes it off.
TEST_F(ShippedScenesTest, TheEldersMarkShowsWhileHeHasARewardToGive) {
    auto trial = AssetStore::Load<QuestSO>("data/quests/ArenaTrial.json");
    auto hunt = AssetStore::Load<QuestSO>("data/quests/SlimeHunt.json");
    // One state of the quest book and whether the elder should wear his mark in it. The function
    // fills the book before Home is loaded, so the scene finds the quests as it would in a save.
    struct Case {
        const char* name;
        std::function<void(QuestDataHolder&)> book;
        bool marked;
    };
    const Case cases[] = {
        {"no quest", [](QuestDataHolder&) {}, false},
        {"trial under way", [&](QuestDataHolder& b) { b.AddQuest(trial->questDefine); }, false},
        {"trial won",
         [&](QuestDataHolder& b) {
             b.AddQuest(trial->questDefine);
             b.PushProgress(trial->questDefine, "ArenaWin", 1);
         },
         true},
        {"hunt done",
         [&](QuestDataHolder& b) {
             b.AddQuest(trial->questDefine);
             b.PushProgress(trial->questDefine, "ArenaWin", 1);
             // The trial is delivered first, so the mark in this case can come only from the
             // finished hunt and not from a trial reward still waiting.
             b.Deliver(trial->questDefine);
             b.AddQuest(hunt->questDefine);
             b.PushProgress(hunt->questDefine, "Slime", 5);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        PersistManager::ResetForTests();
        // The order is fixed: the reset empties the book, the case fills it, and then the scene
        // loads. Filled before the reset, the quests would be lost.
        c.book(PersistManager::instance().gameData.questDataHolder);
        ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
        Frames(5);
        if (StoryManager::instance && StoryManager::instance->isShowing) StoryManager::instance->SkipShow();
        Frames(30);
        GameObject* elder = GameObject::FindByName("Elder");
        GameObject* mark = FindUnder(elder, "QuestMark");
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->activeSelf(), c.marked);
        if (c.marked) {
            auto* talk = elder->GetComponent<story::DialogueRunner>();
            talk->StartDialogue();
            // Goes through the talk for at most four steps and stops as soon as it ends, so a
            // graph that loops fails on the next check rather than hanging the test.
            for (int i = 0; i < 4 && talk->isRunning(); ++i) talk->Continue();
            EXPECT_FALSE(talk->isRunning());
            EXPECT_FALSE(mark->activeSelf()) << "the reward handed in takes the mark off";
        }
        UIManager::instance().closeAll();
        ExpectNoErrors(log, c.name);
    }
}

TEST_F(ShippedScenesTest, TheArenasArrivalHoldCostsTheHeroNoHealth) {
    ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    // A Ref rather than a bare pointer, since the hero might die during the run; the loop
    // condition then ends the loop instead of touching a destroyed actor.
    Ref<Actor> hero(GameObject::FindWithTag("Player")->GetComponent<Actor>());
    ASSERT_NE(hero.get(), nullptr);
    bool held = false;
    for (int i = 0; i < 60 * 4 && hero; ++i) {
        Frames(1);
        // The flag stays set once the hero has been seen in "Wait". The loop can then tell the
        // frames before the hold from those after it and stops on the first frame after its
        // release; the health is read at that moment, before later fighting can change it.
        held = held || hero->CurStateIn({"Wait"});
        if (held && !hero->CurStateIn({"Wait"})) break;
    }
    ASSERT_TRUE(held) << "the hero arrives held";
    ASSERT_NE(hero.get(), nullptr);
    EXPECT_EQ(hero->DataHolder()->BaseData().HP, hero->DataHolder()->BaseData().maxHP)
        << "the awake monsters start far enough away that the held hero is not hit";
}

TEST_F(ShippedScenesTest, TheHudsPauseButtonOpensThePauseMenu) {
    // The scenes' own full-screen images (the cover above all) must let the click through.
    for (const char* scene : {"Home", "Arena"}) {
        UIManager::ResetForTests();
        ASSERT_NE(SceneManager::LoadSceneNow(scene), nullptr) << scene;
        Frames(30);
        // Press and release come on two successive frames at the same point, which makes a click.
        // The position is in pixels of the stated 960 by 540 screen, the size the fixture opened,
        // so moving the button or changing that size means changing these numbers.
        Json click = Json::parse(R"({"screen": [960, 540], "events": [
            {"frame": 1, "pointer": "down", "position": [921, 39]},
            {"frame": 2, "pointer": "up", "position": [921, 39]}]})");
        ASSERT_TRUE(input::InputScript::Play(click, "click"));
        Frames(5);
        UIBase* top = UIManager::instance().getTopUI();
        ASSERT_NE(top, nullptr) << scene;
        // Only the start of the name is compared, so a copy's suffix after "APanel" does no harm.
        // The full name is in the message, to show which panel opened instead.
        EXPECT_EQ(top->gameObject()->name().rfind("APanel", 0), 0u) << scene << ": " << top->gameObject()->name();
        UIManager::instance().closeAll();
        // The pause menu stopped time, so it is set going again before the next scene is loaded.
        Time::setTimeScale(1);
    }
}

TEST_F(ShippedScenesTest, TheBossFallingOpensTheBossRoomsExitToTheLevelSelect) {
    ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    auto trigger = AssetStore::Load<Template>("templates/BossTrigger.json");
    ASSERT_NE(trigger, nullptr);
    // The boss room is placed into the Arena by hand, which tests the template without building a
    // whole level.
    GameObject* room = Instantiate(*trigger, Vec3{9, 4.5f, 0});
    auto* spawn = room->GetComponentInChildren<BossSpawn>();
    ASSERT_NE(spawn, nullptr);
    // The test names the boss itself, before Spawn is called, because Spawn makes its copy from
    // this target.
    spawn->target = AssetStore::Load<Template>("templates/Boss.json");
    Exit* exit = room->GetComponentInChildren<Exit>(true);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->toSceneName, "LevelSelect");
    spawn->Spawn();
    Frames(150);
    ASSERT_NE(spawn->target_instance.get(), nullptr) << "the boss came";
    EXPECT_FALSE(exit->gameObject()->activeSelf());
    // Removing the boss stands in for his fall: the exit waits for the spawned copy to be gone,
    // however that comes about. Two frames are left for the destruction and the reaction to it.
    Destroy(spawn->target_instance.get());
    Frames(2);
    EXPECT_TRUE(exit->gameObject()->activeSelf());
}

TEST_F(ShippedScenesTest, EachEndingRowMarksItsEndingAndSaves) {
    // Both endings run in one test, each from a reset save, so the second cannot pass on the mark
    // left by the first.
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
        const auto& ends = PersistManager::instance().gameData.storyEnd;
        EXPECT_EQ(ends[static_cast<std::size_t>(ending)].value, "1") << ending;
        // With two endings, 1 - ending is the index of the other: choosing 0 checks that 1 is
        // still "0", and the reverse. This catches a row that marks both.
        EXPECT_EQ(ends[static_cast<std::size_t>(1 - ending)].value, "0") << ending;
        EXPECT_TRUE(GameObject::FindByName(ending == 0 ? "Ending1" : "Ending2")->activeSelf());
        EXPECT_TRUE(GameObject::FindByName("BackToTitle")->activeSelf());
        // The reset drops the running game's data, so the mark read afterwards has to come from
        // the saved slot through Load and not from memory.
        PersistManager::ResetForTests();
        ASSERT_TRUE(PersistManager::instance().Load()) << "the row saved slot 0";
        EXPECT_EQ(PersistManager::instance().gameData.storyEnd[static_cast<std::size_t>(ending)].value, "1");
    }
}

TEST_F(ShippedScenesTest, EveryRoadSceneHoldsItsCameraSoundEffectAndInterfacePieces) {
    // What a scene on the player's road must hold. Some scenes call their main canvas by another
    // name, and the two flags add the pieces that only a hero or a story scene needs.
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
        // No frame is run between the load and the checks, so the cover's alpha is the one the
        // scene starts with, before a fade can lift it.
        ASSERT_NE(SceneManager::LoadSceneNow(c.scene), nullptr);
        GameObject* camera = GameObject::FindWithTag("MainCamera");
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->name(), "Main Camera");
        // The names are those of the exact types, so replacing a component with a class derived
        // from it would fail here until the list is changed.
        auto onCamera = TypeNames(camera->GetComponents<Component>());
        for (const char* t : {"Camera", "VirtualCamera", "CameraController", "CameraImpulseSource",
                              "CameraImpulseListener", "CameraBindRT"})
            EXPECT_TRUE(onCamera.count(t)) << "the main camera lacks " << t;
        GameObject* canvas = GameObject::FindByName(c.canvas);
        ASSERT_NE(canvas, nullptr);
        // Includes inactive objects: a piece that waits switched off, such as the cut-scene bars
        // may do, still counts as present.
        auto present = TypeNames(GameObject::FindObjectsOfType<Component>(true));
        std::vector<const char*> needed = {"Canvas", "AudioManager", "AudioMixerController", "BGMPlay",
                                           "EffectManager"};
        if (c.hero)
            needed.insert(needed.end(), {"PlayerLevelManager", "ImitateController", "UIButtonInteract",
                                         "SkillButtonOffsetController"});
        if (c.story) needed.insert(needed.end(), {"StoryManager", "TalkController", "CinematicBars"});
        for (const char* t : needed) EXPECT_TRUE(present.count(t)) << "no " << t;
        if (c.hero) {
            EXPECT_NE(FindUnder(canvas, "HUD"), nullptr);
            GameObject* map = GameObject::FindWithTag("MapCamera");
            ASSERT_NE(map, nullptr);
            EXPECT_FALSE(map->GetComponent<Camera>()->enabled()) << "the map camera draws only while the map is open";
            GameObject* cover = FindUnder(canvas, "Cover");
            ASSERT_NE(cover, nullptr);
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
        CollectEffectKinds(j, used);
        if (!j.contains("labels") || !j.contains("root")) continue;
        const auto& labels = j["labels"];
        const Json& root = j["root"];
        // Panels are filed under the name of the template's root object and not the file name, as
        // the type names checked below are matched against that root name.
        if (std::find(labels.begin(), labels.end(), "UIPanel") != labels.end()) panels[root.value("name", "")] = file;
        if (std::find(labels.begin(), labels.end(), "Effect") != labels.end())
            for (auto& comp : root.value("components", Json::array()))
                if (comp.value("type", "") == "Effect") effects.insert(comp["fields"].value("effectType", "Attack"));
    }
    // Runs from the first value after 0 to SettingSkillButtonPanel, so that one must stay last in
    // the enum: a panel type added after it would not be checked here.
    for (int i = 1; i <= static_cast<int>(UIType::SettingSkillButtonPanel); ++i) {
        const std::string name(UITypeName(static_cast<UIType>(i)));
        EXPECT_TRUE(panels.count(name)) << "no panel template for " << name;
    }
    for (auto& [file, j] : files) {  // every panel that data opens is one of them
        // Held in a std::function because the walk calls itself, which a plain lambda cannot do by
        // its own name.
        std::function<void(const Json&)> walk = [&](const Json& v) {
            if (v.is_object()) {
                if (v.contains("UIType") && v["UIType"].is_string()) {
                    // Both an unknown name and the name of the empty type fail: either would leave
                    // the entry without a real panel to open.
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
    // These kinds are required whether or not any data asks for them. They go into the same set,
    // so a kind that is named in both places is checked once.
    for (int kind : {6, 7, 10, 13, 20, 48, 49, 52, 55, 56, 59}) used.insert(EnumName(static_cast<EffectEnum>(kind)));
    for (const std::string& kind : used) EXPECT_TRUE(effects.count(kind)) << "no Effect template of kind " << kind;
}

// An emitter without a seed of its own takes one from the shared random source when it is made:
// a stain or a spark would then shift every later draw of the levels and the monsters, and the
// same play would go otherwise.
TEST_F(ShippedScenesTest, EveryParticleEmitterHasItsOwnSeed) {
    int emitters = 0;
    for (auto& [file, j] : AssetJson({"scenes", "templates"})) {
        std::function<void(const Json&)> walk = [&](const Json& v) {
            if (v.is_object()) {
                // An entry with a "method" is a call listed in an event and names the type only as
                // its target, so it is not an emitter.
                if (v.value("type", std::string()) == "ParticleSystem" && !v.contains("method")) {
                    ++emitters;
                    const Json fields = v.value("fields", Json::object());
                    // A seed that is left out reads as 0 and fails exactly like a seed written as
                    // 0.
                    EXPECT_NE(fields.value("randomSeed", 0), 0) << file << ": an emitter without its own seed";
                }
                for (auto& x : v) walk(x);
            } else if (v.is_array()) {
                for (auto& x : v) walk(x);
            }
        };
        walk(j);
    }
    EXPECT_GT(emitters, 0);
}

TEST_F(ShippedScenesTest, EverySpriteAndSoundPathInDataExists) {
    // Each sheet is read once and kept, since the same few sheets are named again and again across
    // the files.
    std::map<std::string, Json> sheets;
    int checked = 0;
    for (auto& [file, j] :
         AssetJson({"scenes", "templates", "data", "animations", "tiles", "timelines", "dialogues"})) {
        std::vector<std::string> strings;
        CollectStrings(j, strings);
        for (const std::string& v : strings) {
            if (v.rfind("sounds/", 0) == 0) {
                ++checked;
                EXPECT_TRUE(fs::exists(fs::path(MIMIC_ASSETS_DIR) / v)) << file << " names " << v;
            } else if (v.rfind("sprites/", 0) == 0) {
                ++checked;
                // The part before the hash is the sheet and the part after it the picture:
                // "sprites/ui.json#ui_avatar_hero_0" looks for "ui_avatar_hero_0" in
                // sprites/ui.json. Without a hash the position is npos, substr takes the whole
                // string, and only the sheet itself is checked.
                auto hash = v.find('#');
                const std::string sheet = v.substr(0, hash);
                if (!sheets.count(sheet)) {
                    std::ifstream in(fs::path(MIMIC_ASSETS_DIR) / sheet);
                    // A sheet that cannot be opened is stored as a null value. It is then not
                    // tried again, fails the is_object check at every place that names it, and
                    // keeps the lookup below from reaching into it.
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
    // The room has more than one exit, among them the one to the level select, so the way home is
    // picked by its target scene.
    for (Exit* e : room->GetComponentsInChildren<Exit>(true))
        if (e->toSceneName == "Home") home = e;
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->toPos, "FromLevel");
    // The exit must ask for a key press, otherwise the hero could be sent home just by walking
    // over it.
    EXPECT_TRUE(home->needPushKey) << "passing by on the way to the boss does not leave";
    spawn->Spawn();
    Frames(150);
    ASSERT_NE(spawn->target_instance.get(), nullptr);
    EXPECT_FALSE(home->gameObject()->activeSelf());
    Destroy(spawn->target_instance.get());
    Frames(2);
    ASSERT_TRUE(home->gameObject()->activeSelf()) << "the boss's fall opens the way home";
    // The capture begins after the fight, so the check at the end covers only the way out and the
    // arrival at Home.
    LogCapture log;
    home->ExitScene();
    Frames(300);  // the win's slow motion, the fade, the load
    ASSERT_NE(SceneManager::GetSceneByName("Home"), nullptr);
    GameObject* hero = GameObject::FindWithTag("Player");
    GameObject* from = GameObject::FindByName("SpawnPoints/FromLevel");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(from, nullptr);
    // The 0.3 leaves room for the hero to settle a little after arriving while still telling this
    // spawn point from another one.
    EXPECT_NEAR(hero->position().x, from->position().x, 0.3f);
    EXPECT_NEAR(hero->position().y, from->position().y, 0.3f);
    ExpectNoErrors(log, "Home");
}

TEST_F(ShippedScenesTest, ABuiltLevelShowsItselfWithoutItsBuildLogWhetherLoadedAloneOrByTheSelect) {
    // The same checks are made for both ways in: Level1 loaded alone, and the select, which is
    // expected to load Level1 and be gone by the end of the ten seconds.
    for (const char* start : {"Level1", "LevelSelect"}) {
        SCOPED_TRACE(start);
        PersistManager::ResetForTests();
        GameData::Cache::PlayCacheManage::ClearCache();  // a fresh run: the select starts at Level1
        LogCapture log;
        ASSERT_NE(SceneManager::LoadSceneNow(start), nullptr);
        Frames(60 * 10);
        ASSERT_NE(SceneManager::GetSceneByName("Level1"), nullptr);
        EXPECT_EQ(SceneManager::GetSceneByName("LevelSelect"), nullptr) << "the select has gone";
        GameObject* cover = GameObject::FindByName("Canvas/Cover");
        ASSERT_NE(cover, nullptr);
        auto* image = cover->GetComponent<ui::Image>();
        // Either way of lifting the cover is accepted: the image switched off, or left on with an
        // alpha of 0.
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
    Frames(2);
    ASSERT_NE(UIManager::instance().getTopUI(), nullptr);
    EXPECT_EQ(UIManager::instance().getTopUI()->gameObject()->name(), "SaveMenu");
    // With the save menu on top, this closes it and brings the pause menu back, whose own button
    // to the title is pressed next.
    UIManager::instance().Close(UIType::Empty);
    Frames(2);
    GameObject* back = GameObject::FindByName("BackToTitle");
    ASSERT_NE(back, nullptr);
    back->GetComponent<ui::Button>()->onClick.Invoke();
    Frames(30);
    EXPECT_NE(SceneManager::GetSceneByName("Start"), nullptr);
    // The menu had set the scale to 0. Left so, the title would load with its time standing still.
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
        // The nested search limits the picture to its own ending's row, since both rows hold a
        // child called "Picture". A missing row gives null here and fails on the next line.
        GameObject* picture = FindUnder(FindUnder(panel, "StoryEnd" + std::to_string(i)), "Picture");
        ASSERT_NE(picture, nullptr) << i;
        auto sprite = picture->GetComponent<ui::Image>()->getSprite();
        // Compares the loaded sprites themselves, so it relies on the store handing out the same
        // sprite for the same path.
        EXPECT_EQ(sprite, AssetStore::Load<Sprite>("sprites/pictures.json#End" + std::to_string(i))) << i;
    }
    ExpectNoErrors(log, "Start");
}

TEST_F(ShippedScenesTest, TheLevelSettingsNameTheThreeLevelsEachWithItsOwnWalkOptions) {
    std::ifstream settings(fs::path(MIMIC_ASSETS_DIR) / "data/levels/LevelSettings.json");
    const Json doc = Json::parse(settings);
    std::vector<std::string> levels;
    for (auto& row : doc["fields"]["Levels"]) levels.push_back(row["level"].get<std::string>());
    // The order counts as well as the names: the comparison is with the whole list.
    EXPECT_EQ(levels, (std::vector<std::string>{"Level1", "Level2", "Level3"}));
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
    // Paths are collected in a set, so two levels that share one asset leave 2 entries against 3
    // levels and fail.
    EXPECT_EQ(options.size(), levels.size()) << "one SimpleWalkOptions asset per level";
}

TEST_F(ShippedScenesTest, AFallenSlimeCountsForTheSlimeHuntOnceItIsAccepted) {
    ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    Frames(2);
    auto hunt = AssetStore::Load<QuestSO>("data/quests/SlimeHunt.json");
    ASSERT_NE(hunt, nullptr);
    EXPECT_TRUE(hunt->questDefine.repeatable);
    EXPECT_EQ(hunt->questDefine.reward, 30);
    auto& book = PersistManager::instance().gameData.questDataHolder;
    // The quest has to be in the book before the first fall, because what is tested is that falls
    // count once it is accepted.
    book.AddQuest(hunt->questDefine);
    GameObject* slime = GameObject::FindByName("Slime");
    ASSERT_NE(slime, nullptr);
    auto* dies = slime->GetComponent<Combat::DieTrigger>();  // the slime's death hook
    // The one slime's hook is fired again and again instead of felling five. Four calls must leave
    // the quest waiting and the fifth must finish it, so a count that is off by one fails on one
    // side or the other.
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
        // Stops at a file that cannot be opened, so the parser is not handed an empty stream and
        // the message names the missing path.
        ASSERT_TRUE(in) << a.path;
        EXPECT_EQ(Json::parse(in).value("type", ""), a.type) << a.path;
    }
    for (const char* path : {"timelines/HomeIntro.json", "dialogues/Intro.json", "dialogues/Elder.json",
                             "dialogues/Shop.json", "dialogues/EndChoice.json"})
        EXPECT_TRUE(fs::exists(assets / path)) << path;
    auto trial = AssetStore::Load<QuestSO>("data/quests/ArenaTrial.json");
    ASSERT_NE(trial, nullptr);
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
        // Builds the path of the form's first idle frame, for example
        // "sprites/slime.json#slime_idle_0". AvatarPicture is then expected to turn it into
        // "sprites/ui.json#ui_avatar_slime_0", so a new form needs a picture with a matching name
        // in the interface sheet.
        data.avatar = AssetStore::Load<Sprite>("sprites/" + std::string(form) + ".json#" + form + "_idle_0");
        ASSERT_NE(data.avatar, nullptr) << form;
        EXPECT_EQ(GameData::Cache::ImitateData::AvatarPicture(data),
                  AssetStore::Load<Sprite>("sprites/ui.json#ui_avatar_" + std::string(form) + "_0"))
            << form;
    }
}

}  // namespace

namespace {

// Letters of a script other than the Latin one: Greek, Cyrillic and the rest up to the general
// punctuation, and the Chinese, Japanese and Korean blocks with the full-width forms.
bool HasForeignLetters(const std::string& utf8) {
    // Decodes the string one character at a time. "é" is C3 A9: (0x03 << 6) | 0x29 = 0xE9, below
    // 0x0370, so it is Latin. "中" is E4 B8 AD and gives 0x4E2D, which counts as foreign. The
    // ellipsis, 0x2026, falls in the gap between the two ranges and is allowed.
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The first byte tells how many more belong to the character: none below 0x80, one below
        // 0xE0, two below 0xF0, else three. The mask on the next line then strips the length bits.
        // This expects well-formed UTF-8, with the index always on a first byte.
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        // The second condition keeps a character cut off at the end of the string from being read
        // past its last byte.
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
        i += 1 + extra;
        if ((cp >= 0x0370 && cp < 0x2000) || (cp >= 0x3000 && cp < 0xFFF0)) return true;
    }
    return false;
}

// The labels must match these spellings exactly. A language added to the game's list but not here
// makes the whole list stop counting as a language list, and its foreign names are then reported.
const std::set<std::string> kLanguageNames = {"中文",     "English", "日本語",    "한국어",  "Français", "Español",
                                              "Русский", "Português", "Deutsch", "Italiano", "Polski"};

// A list of languages names each language in its own words: the one place another script stays.
bool InALanguageList(GameObject* o) {
    // Climbs from the label to the root, since the label is usually a few levels below the
    // drop-down. An open list is a separate object that points back to its drop-down, so the
    // options are read through its owner.
    for (GameObject* at = o; at; at = at->parent()) {
        auto* list = at->GetComponent<ui::Dropdown>();
        if (auto* open = at->GetComponent<ui::DropdownList>()) list = open->owner.get();
        if (!list || list->options.empty()) continue;
        bool languages = true;
        // One option outside the set is enough to rule the list out, so an ordinary drop-down that
        // happens to offer "English" among other words gets no exemption.
        for (const ui::OptionData& option : list->options) languages = languages && kLanguageNames.count(option.text);
        if (languages) return true;
    }
    return false;
}

// Every label now shown, interface and world, with where it is.
std::vector<std::pair<std::string, std::string>> ShownTexts() {
    // Takes a snapshot of paths and texts, so the result stays usable after objects change or go.
    // Labels in a language list are left out here, which frees the callers from knowing about that
    // exception.
    std::vector<std::pair<std::string, std::string>> shown;
    for (GameObject* root : AllRootObjects())
        root->ForEachInTree(
            [&](GameObject* o) {
                if (!o->activeInHierarchy() || InALanguageList(o)) return;
                if (auto* t = o->GetComponent<ui::Text>(); t && t->isActiveAndEnabled()) shown.emplace_back(o->path(), t->text);
                if (auto* t = o->GetComponent<ui::WorldText>(); t && t->isActiveAndEnabled())
                    shown.emplace_back(o->path(), t->text);
            },
            false);
    return shown;
}

// The language has to be set before loadText, which reads the tables for the current one. Callers
// use this before loading a scene, so the labels are made with the right words from the start.
void UseLanguage(LanguageType language) {
    LanguageManager::instance().settings.currentLanguage = language;
    LanguageManager::instance().loadText();
}

}  // namespace

// In English every label of every scene, and of every template copied into one, reads in English
// (or in numbers and signs); only the language list keeps each language's own name.
TEST_F(ShippedScenesTest, InEnglishEveryShownTextIsEnglish) {
    std::map<std::string, std::string> foreign;  // where -> text
    // Stores one text per place: emplace keeps the first and ignores later ones, so a label that
    // is foreign in many frames is reported once. It reads the scene as it is at this moment, so
    // frames must be run before it is called.
    auto look = [&](const std::string& scene) {
        for (auto& [where, text] : ShownTexts())
            if (HasForeignLetters(text)) foreign.emplace(scene + ": " + where, text);
    };
    for (const std::string& name : SceneManager::SceneNames()) {
        PersistManager::ResetForTests();
        // The manager is reset before the language is chosen, as a reset afterwards would undo the
        // choice.
        LanguageManager::ResetForTests();
        UseLanguage(LanguageType::en);
        ASSERT_NE(SceneManager::LoadSceneNow(name), nullptr) << name;
        // Looks 75 times in 300 frames. A single look at the end would miss texts that have come
        // and gone by then.
        for (int f = 0; f < 300; f += 4) {  // the build log and the intro show for a few frames only
            Frames(4);
            look(name);
        }
        Time::setTimeScale(1);
        UIManager::ResetForTests();
    }
    ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
    // The templates are hung under Home's canvas, because an interface piece needs a canvas above
    // it to be laid out and shown as in the game.
    GameObject* canvas = GameObject::FindByName("Canvas");
    for (auto& e : fs::recursive_directory_iterator(fs::path(MIMIC_ASSETS_DIR) / "templates")) {
        if (e.path().extension() != ".json") continue;
        auto t = AssetStore::Load<Template>(fs::relative(e.path(), MIMIC_ASSETS_DIR).generic_string());
        ASSERT_NE(t, nullptr) << e.path();
        Ref<GameObject> copy(Instantiate(*t, canvas));  // an effect or a skill may go by itself
        Frames(3);
        // The rows of a drop-down are shown only once it is open, so it is opened here to bring
        // them into the look. The copy may have destroyed itself in the frames before, hence the
        // test of the Ref first.
        if (auto* list = copy ? copy->GetComponentInChildren<ui::Dropdown>() : nullptr) list->Show();
        look(e.path().filename().string());
        if (copy) Destroy(copy.get());
        // A frame passes so that the destroyed copy is gone before the next one is looked at;
        // otherwise its texts would be filed under the wrong template.
        Frames(1);
    }
    for (auto& [where, text] : foreign) ADD_FAILURE() << where << " shows \"" << text << "\"";
    LanguageManager::ResetForTests();
}

// The video board's two buttons at Home hold their labels on one line inside their frames in every
// language.
TEST_F(ShippedScenesTest, TheVideoBoardsLabelsFitTheirButtonsInEveryLanguage) {
    for (LanguageType language : kAllLanguages) {
        PersistManager::ResetForTests();
        LanguageManager::ResetForTests();
        UseLanguage(language);
        ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
        Frames(5);
        for (const char* button : {"VideoForGold", "AdForGold"}) {
            GameObject* o = GameObject::FindByName(button);
            ui::Text* label = o ? o->GetComponentInChildren<ui::Text>() : nullptr;
            ASSERT_NE(label, nullptr) << button;
            // With wrapping off, the preferred width is that of the whole label on one line.
            // Wrapped, a label that is too long could still report a width that fits.
            label->wrap = false;
            float room = label->GetComponent<ui::RectTransform>()->rect().width;
            EXPECT_LE(label->preferredWidth(), room) << button << " in language " << static_cast<int>(language)
                                                     << ": \"" << label->text << "\"";
        }
        Time::setTimeScale(1);
        UIManager::ResetForTests();
    }
    LanguageManager::ResetForTests();
}

// The build log keeps the words it was written with in Chinese; another language reads the same
// lines from its own tables, and so does the unit of the cool-down bonus.
TEST_F(ShippedScenesTest, TheBuildLogAndTheCoolDownUnitReadInTheCurrentLanguage) {
    struct Case {
        LanguageType language;
        const char* firstLines;
        const char* coolDown;
    };
    const Case cases[] = {
        {LanguageType::zh, "\n房间与走廊 生成中…………\n房间与走廊 生成完毕。\n勇者 生成中…………", "0秒"},
        {LanguageType::en, "\nRooms and corridors generating…\nRooms and corridors done.\nHero generating…", "0s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.language));
        LanguageManager::ResetForTests();
        UseLanguage(c.language);
        ASSERT_NE(SceneManager::LoadSceneNow("Level1"), nullptr);
        auto* chain = GameObject::FindObjectOfType<GameController>();
        ASSERT_TRUE(chain && chain->textLog);
        // Far enough for the first steps to have written their lines. The chain and its log are
        // found before these frames, while the log is surely still there, as a finished level
        // takes it off the screen.
        Frames(12);
        const std::string log = chain->textLog->text;
        // Only the beginning is compared, because the build may already have written more. The
        // length is in bytes on both sides, which fits the multi-byte characters, and a log that
        // is still shorter than expected fails.
        EXPECT_EQ(log.substr(0, std::string(c.firstLines).size()), c.firstLines) << log;
        GameObject* unit = GameObject::FindByName("Canvas")->Find("HUD/Property/coolTime");
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetComponent<ui::Text>()->text, c.coolDown);
    }
    LanguageManager::ResetForTests();
}

namespace {

// One thing measured on the screen. The object is a bare pointer, so a list of these is meant to
// be used at once, before further frames can destroy what it points to.
struct Shown {
    std::string path;
    Rect screen;  // pixels from the bottom-left
    GameObject* object;
};

// True also when both are the same object, as the climb starts at the object itself.
bool Under(const GameObject* o, const GameObject* ancestor) {
    for (const GameObject* at = o; at; at = at->parent())
        if (at == ancestor) return true;
    return false;
}

// What a press can reach on the screen canvases: the interactable controls and the on-screen
// stick and buttons, under `root` (everything when none). A dropdown's full-screen blocker is
// no control of its own.
std::vector<Shown> ControlsOnScreen(GameObject* root) {
    std::vector<Shown> out;
    auto visit = [&](GameObject* o) {
        // Skipping the blocker matters because it covers the whole screen while a list is open and
        // would overlap every other control.
        if (!o->activeInHierarchy() || o->name() == "Blocker") return;
        bool control = false;
        // All components are tried with a cast, so that controls of any class derived from
        // Selectable or OnScreenControl are found without naming each one. One active and usable
        // component is enough.
        for (Component* c : o->GetComponents<Component>()) {
            if (auto* s = dynamic_cast<ui::Selectable*>(c)) control = control || (s->isActiveAndEnabled() && s->IsInteractable());
            if (auto* s = dynamic_cast<input::OnScreenControl*>(c)) control = control || s->isActiveAndEnabled();
        }
        // The canvas is looked up only for controls. Something on no canvas, or on one standing in
        // the world, has no fixed place on the screen and is left out.
        ui::Canvas* canvas = control ? ui::Canvas::Of(o) : nullptr;
        if (!canvas || canvas->isWorldSpace()) return;
        // Two steps turn the layout into pixels: the resolved rectangle is in the canvas's own
        // units, and CanvasToScreen applies the scaling for the current window size.
        out.push_back({o->path(), canvas->CanvasToScreen(ui::RectTransform::Resolve(o).world()), o});
    };
    if (root)
        root->ForEachInTree(visit, false);
    else
        for (GameObject* r : AllRootObjects()) r->ForEachInTree(visit, false);
    return out;
}

// Measures the shared width and height; a negative value means a gap. More than one pixel is
// needed both ways, so neighbours that touch pass. Two boxes 100 wide and 40 high at x = 0 and x =
// 99 share 100 - 99 = 1 and do not overlap; at x = 98 they share 2 by 40 and do.
bool Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 1 && h > 1;
}

bool InAScrollList(const GameObject* o) {
    // Starts at the parent, so the exemption covers what lies inside a scroll area and not a
    // control that carries the ScrollRect itself.
    for (const GameObject* at = o->parent(); at; at = at->parent())
        if (at->GetComponent<ui::ScrollRect>()) return true;
    return false;
}

// No two controls overlap, and each lies on the screen (a scrolled list's rows may lie beyond).
void ExpectControlsApartAndOnScreen(const std::vector<Shown>& controls, const std::string& where) {
    const float w = static_cast<float>(render::ScreenWidth()), h = static_cast<float>(render::ScreenHeight());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Shown& a = controls[i];
        const Rect& r = a.screen;
        if (!InAScrollList(a.object)) {
            // One pixel of slack on each side allows for rounding when the layout is scaled to the
            // window.
            EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.width <= w + 1 && r.y + r.height <= h + 1)
                << where << ": " << a.path << " runs off the screen (" << r.x << ", " << r.y << ", " << r.width << " x "
                << r.height << ")";
        }
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Shown& b = controls[j];
            // A control inside another, such as a part of a larger one, naturally lies over it and
            // is no clash. Starting j at i + 1 compares each pair once.
            if (Under(a.object, b.object) || Under(b.object, a.object)) continue;
            EXPECT_FALSE(Overlap(a.screen, b.screen)) << where << ": " << a.path << " overlaps " << b.path;
        }
    }
}

// The controls a press reaches now: the top panel's when one is open, else all.
std::vector<Shown> ReachableControls() {
    // An open panel is expected to take the presses, so what lies beneath it may overlap it freely
    // and is not measured.
    UIBase* top = UIManager::instance().getTopUI();
    return ControlsOnScreen(top ? top->gameObject() : nullptr);
}

struct ScreenSize {
    int width, height;
};
// Two sizes of the same 16:9 shape test the scaling, and the third, about 2.37:1, tests how the
// layout spreads over a much wider window.
constexpr ScreenSize kScreens[] = {{1920, 1080}, {1280, 720}, {2560, 1080}};

}  // namespace

// At every screen size, in every scene and in every panel, no two controls overlap, each lies on
// the screen, and an open drop-down list fits on it.
TEST_F(ShippedScenesTest, NoTwoControlsOverlapAndAllFitOnEveryScreenSize) {
    for (const ScreenSize& size : kScreens) {
        const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
        // The window size is fixed when the renderer starts, so it is closed and opened again
        // before any scene of this size is loaded.
        render::Shutdown();
        ASSERT_TRUE(render::Init({true, size.width, size.height, "test"}));
        for (const std::string& name : SceneManager::SceneNames()) {
            PersistManager::ResetForTests();
            UIManager::ResetForTests();
            Time::setTimeScale(1);
            ASSERT_NE(SceneManager::LoadSceneNow(name), nullptr) << name;
            Frames(90);
            ExpectControlsApartAndOnScreen(ReachableControls(), at + " " + name);
        }
        // Each panel over a scene with the HUD, with its drop-down lists open in turn.
        for (int type = 1; type <= static_cast<int>(UIType::SettingSkillButtonPanel); ++type) {
            const std::string panel(UITypeName(static_cast<UIType>(type)));
            PersistManager::ResetForTests();
            UIManager::ResetForTests();
            Time::setTimeScale(1);
            ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
            Frames(5);
            UIManager::instance().Open(static_cast<UIType>(type));
            Frames(20);
            UIBase* top = UIManager::instance().getTopUI();
            if (!top) continue;  // a panel that needs what Home lacks shows nothing here
            ExpectControlsApartAndOnScreen(ReachableControls(), at + " " + panel);
            // The drop-downs are gathered first and opened afterwards, so that opening or closing
            // a list cannot disturb the walk over the panel's tree.
            std::vector<ui::Dropdown*> lists;
            top->gameObject()->ForEachInTree(
                [&](GameObject* o) {
                    if (auto* d = o->GetComponent<ui::Dropdown>()) lists.push_back(d);
                },
                false);
            for (ui::Dropdown* list : lists) {
                list->Show();
                Frames(1);
                // Only the open list is measured, since it is meant to lie over the panel's other
                // controls. It is hidden again before the next one is shown, so that two lists are
                // never open together.
                if (GameObject* open = list->listObject())
                    ExpectControlsApartAndOnScreen(ControlsOnScreen(open), at + " " + panel + " list " + list->gameObject()->name());
                list->Hide();
                Frames(1);
            }
        }
        // The elder's answers beside the video board and the HUD.
        PersistManager::ResetForTests();
        UIManager::ResetForTests();
        Time::setTimeScale(1);
        ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
        Frames(5);
        auto* view = GameObject::FindObjectOfType<DialoguePanel>();
        auto* runner = GameObject::FindObjectOfType<story::DialogueRunner>();
        ASSERT_TRUE(view && runner);
        // The answers are put up directly, without playing the talk. The same text is used three
        // times, as only the number and the place of the rows matter here.
        view->ShowChoices(*runner, {"Story/ShopOffer", "Story/ShopOffer", "Story/ShopOffer"});
        Frames(10);
        std::vector<Shown> controls = ReachableControls();
        // Makes sure the three answers really are among the measured controls. Without this, a
        // view that showed nothing would pass the overlap check.
        EXPECT_GE(std::count_if(controls.begin(), controls.end(),
                                [](const Shown& s) { return s.path.find("Choices") != std::string::npos; }),
                  3)
            << at;
        ExpectControlsApartAndOnScreen(controls, at + " Home with the elder's answers");
    }
}

namespace {

// What the screen canvases draw that hides the world: the controls, and every picture drawn
// more than faintly that does not fill the screen (a cover, a fade or the cut-scene bars come
// and go with their moments).
std::vector<Shown> ScreenCovers() {
    // Starts with the controls, so these count even when their picture is faint or missing. A
    // control with a solid picture is in the list twice, which at worst reports the same clash
    // twice.
    std::vector<Shown> covers = ControlsOnScreen(nullptr);
    const float w = static_cast<float>(render::ScreenWidth()), h = static_cast<float>(render::ScreenHeight());
    for (GameObject* root : AllRootObjects())
        root->ForEachInTree(
            [&](GameObject* o) {
                auto* image = o->GetComponent<ui::Image>();
                if (!image || !image->isActiveAndEnabled() || image->color.a < 0.3f) return;
                ui::Canvas* canvas = ui::Canvas::Of(o);
                if (!canvas || canvas->isWorldSpace()) return;
                Rect r = canvas->CanvasToScreen(ui::RectTransform::Resolve(o).world());
                // Either side is enough to count as filling the screen: at 1920 by 1080 a picture
                // at least 1728 wide or 972 high is passed over. That is what lets out the
                // cut-scene bars, which are wide but low.
                if (r.width >= 0.9f * w || r.height >= 0.9f * h) return;
                covers.push_back({o->path(), r, o});
            },
            false);
    return covers;
}

// The object's picture (its sprite's world bounds, else a unit square round it) in screen pixels
// through the main camera.
Rect OnScreen(GameObject* o) {
    // The unit square is the starting value; WorldBounds replaces it when a sprite is found on the
    // object or below it. The scene must have a main camera, which is used further down.
    Vec2 min{o->position().x - 0.5f, o->position().y - 0.5f}, max{min.x + 1, min.y + 1};
    if (auto* sprite = o->GetComponentInChildren<SpriteRenderer>()) sprite->WorldBounds(min, max);
    Camera* camera = Camera::main();
    const float w = static_cast<float>(render::ScreenWidth()), h = static_cast<float>(render::ScreenHeight());
    // Viewport coordinates run from 0 to 1 across the window, so multiplying by its size gives
    // pixels: 0.25 on a window 1280 wide is 320. Projecting the low and high corners is enough for
    // an upright rectangle, and the result is in the same units as the interface rectangles it is
    // compared with.
    Vec3 low = camera->WorldToViewportPoint({min.x, min.y, 0});
    Vec3 high = camera->WorldToViewportPoint({max.x, max.y, 0});
    return {low.x * w, low.y * h, (high.x - low.x) * w, (high.y - low.y) * h};
}

void ExpectClearOfTheInterface(const std::string& what, GameObject* o, const std::string& where) {
    // The object is measured once, in the frame as it stands, and compared with each cover, so the
    // message tells which interface piece is in the way and where.
    const Rect r = OnScreen(o);
    for (const Shown& cover : ScreenCovers())
        EXPECT_FALSE(Overlap(r, cover.screen)) << where << ": " << cover.path << " hides " << what << " (at " << r.x
                                               << ", " << r.y << ", " << r.width << " x " << r.height << " on screen)";
}

}  // namespace

// What the player must see is clear of the interface at every screen size: in Home the portals,
// the elder, the keeper and the save point as the hero arrives; in the Arena and the levels the
// hero, wherever he is pushed, the camera keeping him away from the interface's corners.
TEST_F(ShippedScenesTest, TheInterfaceHidesNeitherTheHeroNorWhatHeMeets) {
    for (const ScreenSize& size : kScreens) {
        const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
        render::Shutdown();
        ASSERT_TRUE(render::Init({true, size.width, size.height, "test"}));
        PersistManager::ResetForTests();
        UIManager::ResetForTests();
        Time::setTimeScale(1);
        ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
        // The camera and the interface get time to settle on the arrival view, since the hero is
        // not moved in this part.
        Frames(90);
        for (const char* name : {"ExitToLevelSelect", "ExitToArena", "Elder", "ShopKeeper", "SavePoint"}) {
            GameObject* o = GameObject::FindByName(name);
            ASSERT_NE(o, nullptr) << name;
            ExpectClearOfTheInterface(name, o, at + " Home");
        }
        ASSERT_NE(GameObject::FindWithTag("Player"), nullptr);
        ExpectClearOfTheInterface("the hero", GameObject::FindWithTag("Player"), at + " Home");
        for (const char* scene : {"Arena", "Level1"}) {
            PersistManager::ResetForTests();
            UIManager::ResetForTests();
            Time::setTimeScale(1);
            ASSERT_NE(SceneManager::LoadSceneNow(scene), nullptr);
            Frames(240);
            // Panels that opened during the 240 frames are dropped, and time is set going again,
            // so that what is measured is the HUD in play and the camera can still follow the
            // hero.
            UIManager::ResetForTests();
            Time::setTimeScale(1);
            GameObject* hero = GameObject::FindWithTag("Player");
            ASSERT_NE(hero, nullptr) << scene;
            const Vec3 start = hero->position();
            for (Vec3 push : {Vec3{-6, 4, 0}, Vec3{6, 4, 0}, Vec3{-6, -4, 0}, Vec3{6, -4, 0}}) {
                // Each push is taken from the starting place and not from the last one, so the
                // four corners are tried independently. The hero may be pushed into a wall; the 45
                // frames let the camera catch up before the look.
                hero->setPosition(start + push);
                Frames(45);
                ExpectClearOfTheInterface("the hero", hero, at + " " + scene);
            }
        }
    }
}

// The HUD shows the hero's own health: a scene starts him from his data while the run cache
// still holds the scene before's last value (full after the health card and a heal); the
// maximum is the run cache's, where every heal stops. A fall shows 0.
TEST_F(ShippedScenesTest, TheHudShowsTheHerosOwnHealthOverTheRunsMaximum) {
    auto& cache = GameData::Cache::PlayCacheManage::Cache();
    // The cache is filled before the load, as if left by the scene before, because the scene reads
    // it when it starts.
    cache.maxHp = 50;
    cache.hp = 50;
    ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    Frames(3);
    GameObject* hero = GameObject::FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    auto* actor = hero->GetComponent<AbstractrActor>();
    ASSERT_TRUE(actor && actor->DataHolder());
    const int start = actor->DataHolder()->BaseData().HP;
    // The test needs the two values to differ. If the hero also started at 50, the label would
    // read "50/50" whichever source the HUD took it from.
    ASSERT_LT(start, 50) << "the hero starts the scene below the run's maximum";
    GameObject* label = GameObject::FindByName("Canvas")->Find("HUD/HP/HPBar/Text");
    ASSERT_NE(label, nullptr);
    // Runs one frame before reading, so the HUD has had its update after the blow.
    auto shown = [&] {
        Frames(1);
        return label->GetComponent<ui::Text>()->text;
    };
    EXPECT_EQ(shown(), std::to_string(start) + "/50");
    // The label and the run cache must both follow the hero's own data: after a blow of 7 each is
    // expected to hold exactly 7 less than at the start.
    actor->Damage(nullptr, 7, 0);
    EXPECT_EQ(shown(), std::to_string(start - 7) + "/50");
    EXPECT_EQ(cache.hp, start - 7);
    actor->Damage(nullptr, 999, 0);
    EXPECT_EQ(shown(), "0/50") << "the death panel shows the fall";
    // The run cache is shared beyond this test, so the altered maximum and the dead hero's 0 are
    // cleared away for whatever runs next.
    GameData::Cache::PlayCacheManage::ClearCache();
}

// The experience bar's target is the one the scene's next level-up uses, whatever the level the
// hero brings: one point short opens nothing, the last point opens the cards.
TEST_F(ShippedScenesTest, TheHudsExperienceTargetIsTheNextLevelUpsOwn) {
    for (const char* scene : {"Home", "Arena"}) {
        SCOPED_TRACE(scene);
        GameData::Cache::PlayCacheManage::ClearCache();
        UIManager::ResetForTests();
        Time::setTimeScale(1);
        // A level other than the first, set before the load, is what makes the target depend on
        // what the hero brings with him. The cache was cleared just above so that no experience is
        // left over in it.
        GameData::Cache::PlayCacheManage::Cache().level = 3;
        ASSERT_NE(SceneManager::LoadSceneNow(scene), nullptr);
        Frames(3);
        auto* levels = GameObject::FindObjectOfType<Combat::PlayerLevel::PlayerLevelManager>();
        ASSERT_NE(levels, nullptr);
        const int target = levels->nextExp;
        GameObject* label = GameObject::FindByName("Canvas")->Find("HUD/Exp/ExpBar/Text");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetComponent<ui::Text>()->text, "0/" + std::to_string(target));
        // Makes sure that no panel is open before the experience is given, as the next check reads
        // the top panel.
        UIManager::ResetForTests();
        // Tries the edge from both sides. With a target of 40, for example, 39 points must open
        // nothing and one more must open the cards; a target shown one too high or too low fails
        // one of the two checks.
        levels->ExpUp(target - 1);
        EXPECT_EQ(UIManager::instance().getTopUI(), nullptr);
        levels->ExpUp(1);
        ASSERT_NE(UIManager::instance().getTopUI(), nullptr);
        EXPECT_EQ(UIManager::instance().getTopUI()->gameObject()->name(), "LevelUpSelectUI");
    }
    GameData::Cache::PlayCacheManage::ClearCache();
}

namespace {
// Looks only at SpriteRenderer components, which draw in the world; the same frame on an interface
// Image is where it belongs and is not collected. The match is on the picture's name after the
// hash, so it holds for any sheet.
void CollectPanelSprites(const Json& j, const std::string& file, std::vector<std::string>& out) {
    if (j.is_object()) {
        if (j.value("type", std::string()) == "SpriteRenderer" && j.contains("fields") &&
            j["fields"].value("sprite", std::string()).find("#ui_panel_") != std::string::npos)
            out.push_back(file + ": " + j["fields"]["sprite"].get<std::string>());
        for (auto& v : j) CollectPanelSprites(v, file, out);
    } else if (j.is_array()) {
        for (auto& v : j) CollectPanelSprites(v, file, out);
    }
}
}  // namespace

// A panel's frame belongs to the interface: drawn in the world (as a prompt over the shop keeper
// once was) it is an empty square over whoever stands there.
TEST_F(ShippedScenesTest, NoWorldPictureIsAnInterfacePanelFrame) {
    std::vector<std::string> found;
    for (auto& [file, j] : AssetJson({"scenes", "templates"})) CollectPanelSprites(j, file, found);
    for (const std::string& where : found) ADD_FAILURE() << where;
}
