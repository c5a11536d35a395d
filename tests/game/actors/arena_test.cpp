#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/backend.h"
#include "engine/render/camera.h"
#include "engine/render/draw.h"
#include "engine/scene/scene_builder.h"
#include "engine/ui/text.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/die_trigger.h"
#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/msg_core.h"
#include "game/presentation/effects/effect_manager.h"
#include "game/presentation/ui/ui_manager.h"
#include "scripted_input.h"
#include "support/world_fixture.h"

using namespace engine;
using testing_support::ScriptedInput;

namespace {
// Counts the trigger contacts of the object it sits on.
class ContactProbe : public Component {
public:
    int enters = 0, exits = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++enters; }
    void OnTriggerExit2D(Collider2D*) override { ++exits; }
};
MIMIC_REGISTER(ContactProbe) {}

Json ReadJson(const std::string& relative) {
    std::ifstream in(std::filesystem::path(MIMIC_ASSETS_DIR) / relative);
    return Json::parse(in);
}

// Local ids of a template moved out of the way of the scene's own.
// The template's own references (event targets, the channel bar's parts) move with its ids.
void ShiftRefs(Json& fields, long long by) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const bool ref = fields.is_object() && (it.key() == "target" || it.key() == "_parent" ||
                                                it.key() == "_slider" || it.key() == "fillRect");
        if (ref && it->is_number_integer()) *it = it->get<long long>() + by;
        else if (it->is_structured()) ShiftRefs(*it, by);
    }
}

void ShiftIds(Json& node, long long by) {
    if (node.contains("id")) node["id"] = node["id"].get<long long>() + by;
    for (auto& c : node["components"]) {
        if (c.contains("id")) c["id"] = c["id"].get<long long>() + by;
        if (c["type"] == "WeaponShow") c["fields"]["WeaponRenderer"] = c["fields"]["WeaponRenderer"].get<long long>() + by;
        if (c.contains("fields")) ShiftRefs(c["fields"], by);
    }
    if (node.contains("children"))
        for (auto& child : node["children"]) ShiftIds(child, by);
}

bool Reddish(render::Rgba p) { return p.r > 150 && p.r > 3 * p.g && p.r > 3 * p.b; }
bool Paper(render::Rgba p) { return p.r > 230 && p.g > 230 && p.b > 220; }
}  // namespace

// The shipped Arena, with the hero's template written out in the scene and a scripted input source
// on it (the real input handler belongs to the player-control code).
class ArenaTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        GameData::Cache::PlayCacheManage::ResetForTests();
        MsgFramework::MsgCore<float>::ClearForTests();
        UIManager::ResetForTests();
        LanguageManager::ResetForTests();
        render::Shutdown();
        ASSERT_TRUE(render::Init({true, 960, 540, "arena"}));
        Json doc = ReadJson("scenes/Arena.json");
        for (auto& node : doc["objects"]) {
            if (node.value("template", "") != "templates/Player.json") continue;
            Json hero = ReadJson("templates/Player.json")["root"];
            ShiftIds(hero, 1000);
            hero["position"] = node["position"];
            // The scripted source stands in for the hero's own input handler and its bindings.
            auto& parts = hero["components"];
            for (auto it = parts.begin(); it != parts.end();)
                it = (*it)["type"] == "PlayerInputHandler" || (*it)["type"] == "PlayerInput" ? parts.erase(it) : it + 1;
            hero["components"].push_back({{"type", "ScriptedInput"}});
            // What followed the hero's node (the camera) follows his copy.
            for (auto& other : doc["objects"]) {
                if (!other.contains("components")) continue;
                for (auto& part : other["components"])
                    if (part.contains("fields") && part["fields"].value("follow", Json()) == node.value("id", Json(-1)))
                        part["fields"]["follow"] = hero["id"];
            }
            node = hero;
        }
        ASSERT_EQ(BuildSceneContents(scene_, doc, "scenes/Arena.json"), 0);
    }
    void TearDown() override {
        WorldTest::TearDown();
        UIManager::ResetForTests();
        GameData::Cache::PlayCacheManage::ResetForTests();
        LanguageManager::ResetForTests();
        render::ClearMaterialCache();
        render::Shutdown();
    }
    template <class T = Actor> T* ActorNamed(const std::string& name) {
        GameObject* o = GameObject::FindByName(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static std::string Current(AbstractrActor* a) { return a->StateMachine().CurrentState()->StateName; }
    bool FramesUntil(const std::function<bool()>& done, int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
};

TEST_F(ArenaTest, HeroAndMonstersFightThroughTheirStates) {
    LogCapture log;
    auto* hero = ActorNamed<StateMachine::Player>("Player");
    auto* slime = ActorNamed<Enemy>("Slime");
    auto* toad = ActorNamed<Enemy>("Toad");
    auto* bat = ActorNamed<Enemy>("Bat");
    ASSERT_TRUE(hero && slime && toad && bat);
    EXPECT_TRUE(hero->CompareTag("Player"));
    // The arrival holds the hero in "Wait" for 3 s, from 0.1 s after the start.
    ASSERT_TRUE(FramesUntil([&] { return Current(hero) == "Wait"; }, 30));
    ASSERT_TRUE(FramesUntil([&] { return Current(hero) != "Wait"; }, 240));
    EffectManager* effects = EffectManager::instance.get();
    ASSERT_NE(effects, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return effects->_loadHandle && effects->_loadHandle->isDone(); }, 200))
        << "the effect templates load one a frame";

    // Idle -> Run -> Attack, and back to Idle at the clip's end.
    auto* input = hero->GetComponent<ScriptedInput>();
    EXPECT_EQ(Current(hero), "Idle");
    input->move = {1, 0};
    Frames(1);
    EXPECT_EQ(Current(hero), "Run");
    input->attack = true;
    Frames(1);
    EXPECT_EQ(Current(hero), "Attack");
    input->attack = false;
    input->move = {};
    EXPECT_TRUE(FramesUntil([&] { return Current(hero) == "Idle"; }, 30));

    // Three hits of stun 4 break the slime's gauge: stunned, with the stun effect over it.
    for (int i = 0; i < 3; ++i) slime->Damage(hero, 1, 4);
    EXPECT_EQ(Current(slime), "Vertigo");
    GameObject* stunMark = slime->Vertigo()->_effect.get();
    ASSERT_NE(stunMark, nullptr);
    EXPECT_EQ(stunMark->parent(), slime->gameObject());

    // A tired toad says one of its lines in a bubble.
    toad->ChgState("Tired");
    std::string lines = LanguageManager::instance().getTextByFullPath("Tips/TiredLines");
    ASSERT_FALSE(lines.empty());
    std::string said;
    toad->gameObject()->ForEachInTree([&](GameObject* o) {
        if (auto* t = o->GetComponent<ui::Text>()) said = t->text;
    });
    ASSERT_FALSE(said.empty());
    EXPECT_NE(lines.find(said), std::string::npos) << said;
    EXPECT_EQ(said.find('$'), std::string::npos);

    // A red critical number, then the picture.
    Vec3 at = slime->gameObject()->position();
    ASSERT_NE(effects->CreateDamagePopText({at.x + 0.6f, at.y + 0.4f, 0}, 12, PopupTextType::CriticalHit), nullptr);
    Frames(15);
    EXPECT_EQ(Current(slime), "Vertigo");
    auto dir = testing_support::ScratchDir("shot");
    std::string png = (dir / "arena.png").string();
    ASSERT_TRUE(render::SaveScreenshot(png));
    std::filesystem::copy_file(png, std::filesystem::temp_directory_path() / "mimic-arena-proof.png",
                               std::filesystem::copy_options::overwrite_existing);
    int red = 0;
    for (int y = 0; y < 540; y += 2)
        for (int x = 0; x < 960; x += 2) red += Reddish(render::ReadScreenPixel(x, y));
    EXPECT_GT(red, 40) << png;
    // The bubble's pale body sits just above the toad.
    Vec3 toadOnScreen = Camera::main()->WorldToScreenPoint(toad->gameObject()->position());
    int paper = 0;
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 960; ++x) {
            int up = static_cast<int>(540 - toadOnScreen.y);  // screen rows grow downward
            if (y < up - 120 || y > up || std::abs(x - static_cast<int>(toadOnScreen.x)) > 120) continue;
            paper += Paper(render::ReadScreenPixel(x, y));
        }
    EXPECT_GT(paper, 400) << png;

    // A kill: turned by 90 degrees, colliders off with their exits reported, the hook fired once.
    GameObject* probe = World::CreateGameObject("Probe");
    probe->setPosition(bat->gameObject()->position());
    probe->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    probe->AddComponent<BoxCollider2D>()->isTrigger = true;
    auto* contacts = probe->AddComponent<ContactProbe>();
    Frames(2);
    ASSERT_GT(contacts->enters, 0);
    int hooks = 0;
    bat->GetComponent<Combat::DieTrigger>()->OnHappen.AddListener([&] { ++hooks; });
    bat->Damage(hero, 999, 0);
    bat->Damage(hero, 999, 0);
    Frames(2);
    EXPECT_EQ(hooks, 1);
    EXPECT_FLOAT_EQ(bat->gameObject()->localRotation(), 90);
    EXPECT_EQ(contacts->exits, contacts->enters);

    // The hero's death opens the death panel and stops the game; the run cache keeps the last health.
    const auto before = GameData::Cache::PlayCacheManage::Cache().hp;  // the monsters' own hits count too
    ASSERT_GT(before, 5);
    hero->Damage(slime, 5, 0);
    EXPECT_EQ(GameData::Cache::PlayCacheManage::Cache().hp, before - 5);
    hero->Damage(slime, 999, 0);
    ASSERT_NE(UIManager::instance().getTopUI(), nullptr);
    EXPECT_EQ(UIManager::instance().getTopUI()->gameObject()->name(), "DeadPanel");
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(GameData::Cache::PlayCacheManage::Cache().hp, before - 5);
    hero->Damage(slime, 999, 0);
    EXPECT_EQ(UIManager::instance().openedUI.size(), 1u) << "a hit on the dead opens nothing";
    Frames(2);
    for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}
