#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/backend.h"
#include "engine/render/draw.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/world_text.h"
#include "game/actors/combat/contact_handlers.h"
#include "game/actors/combat/fake_height.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/combat/remove_on_death.h"
#include "game/actors/combat/touch_trigger.h"
#include "game/actors/core/movement.h"
#include "game/actors/core/state_data_holder.h"
#include "game/actors/die_trigger.h"
#include "game/actors/ai/ai_input_handler.h"
#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/actors/skills/skill.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/msg_core.h"
#include "game/presentation/audio/audio_manager.h"
#include "game/presentation/effects/effect_manager.h"
#include "game/presentation/ui/ui_manager.h"
#include "scripted_input.h"
#include "support/world_fixture.h"

using namespace engine;
using GameData::Cache::PlayCacheManage;
using testing_support::ScriptedInput;

namespace {

Json ReadJson(const std::string& relative) {
    std::ifstream in(std::filesystem::path(MIMIC_ASSETS_DIR) / relative);
    return Json::parse(in);
}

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

// The shipped Arena with the hero driven by a scripted input source: the hero's skills, the
// monsters' contact damage, a breakable, a heal and the road back after the hero's death.
class ArenaCombatTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        PlayCacheManage::ResetForTests();
        MsgFramework::MsgCore<float>::ClearForTests();
        UIManager::ResetForTests();
        LanguageManager::ResetForTests();
        render::Shutdown();
        ASSERT_TRUE(render::Init({true, 960, 540, "arena-combat"}));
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
        // The Arena's trial has no caster of its own: the shipped one stands where it would.
        doc["objects"].push_back({{"template", "templates/Caster.json"}, {"position", {11, 8, 0}}});
        ASSERT_EQ(BuildSceneContents(scene_, doc, "scenes/Arena.json"), 0);
    }
    void TearDown() override {
        WorldTest::TearDown();
        SceneManager::Reset();
        UIManager::ResetForTests();
        PlayCacheManage::ResetForTests();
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
    static int Count(const std::string& name) {
        int n = 0;
        for (GameObject* o : AllRootObjects()) n += o->name() == name;
        return n;
    }
    // A number on screen showing `value`; a heal's is green.
    static ui::WorldText* Number(const std::string& value) {
        for (auto* p : GameObject::FindObjectsOfType<PopupText>())
            if (p->_textMesh && p->_textMesh->text == value) return p->_textMesh.get();
        return nullptr;
    }
    static void Place(AbstractrActor* a, Vec3 at) {
        a->gameObject()->setPosition(at);
        if (auto* rb = a->GetComponent<Rigidbody2D>()) rb->setVelocity({0, 0});
    }
    static int Hp(AbstractrActor* a) { return a->DataHolder()->BaseData().HP; }
    // The arrival over, effects loaded, the monsters' steering stopped and no critical hits or
    // life steal: every hit deals exactly its damage.
    void ReadyForAFight(AbstractrActor* hero) {
        EffectManager* effects = EffectManager::instance.get();
        ASSERT_TRUE(FramesUntil([&] { return effects->_loadHandle && effects->_loadHandle->isDone(); }, 200));
        for (auto* ai : GameObject::FindObjectsOfType<Input::AIInputHandler>(true)) {
            ai->CancelInvoke();
            ai->Working(false);
        }
        PlayCacheManage::Cache().criticalRate = 0;
        PlayCacheManage::Cache().recoverHpRate = 0;
        ASSERT_TRUE(FramesUntil([&] { return Time::time() > 0.2 && Current(hero) == "Idle"; }, 240));
    }
    // A monster of the shipped template, the test's own, whatever the Arena's wave holds.
    template <class T = Enemy> T* Monster(const std::string& name, Vec3 at) {
        GameObject* o = Instantiate(*AssetStore::Load<Template>("templates/" + name + ".json"), at);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Every other monster out of the way, far to the right.
    void ClearTheFloorBut(std::initializer_list<AbstractrActor*> keep) {
        float x = 40;
        for (Enemy* e : GameObject::FindObjectsOfType<Enemy>())
            if (std::find(keep.begin(), keep.end(), e) == keep.end()) Place(e, {x += 4, 40, 0});
    }
};

TEST_F(ArenaCombatTest, SkillsHitBreakHealAndTheHerosDeathLeadsHome) {
    LogCapture log;
    auto* hero = ActorNamed<StateMachine::Player>("Player");
    auto* slime = ActorNamed<Enemy>("Slime");
    auto* caster = ActorNamed<Enemy>("Caster");
    ASSERT_TRUE(hero && slime && caster);
    EffectManager* effects = EffectManager::instance.get();
    ASSERT_TRUE(FramesUntil([&] { return effects->_loadHandle && effects->_loadHandle->isDone(); }, 200));
    auto* input = hero->GetComponent<ScriptedInput>();
    ASSERT_EQ(input->skills.size(), 5u);
    // The monsters stand still here: their AI stops steering.
    for (auto* ai : GameObject::FindObjectsOfType<Input::AIInputHandler>(true)) {
        ai->CancelInvoke();
        ai->Working(false);
    }
    PlayCacheManage::Cache().criticalRate = 0;
    // The arrival holds the hero in "Wait" for 3 s, from 0.1 s after the start.
    ASSERT_TRUE(FramesUntil([&] { return Time::time() > 0.2 && Current(hero) != "Wait"; }, 240));

    // Skill_0 in front of the slime: hurt, pushed away, with a number and the hit sound.
    Place(hero, {4, 4.5f, 0});
    Place(slime, {5, 4.5f, 0});
    Frames(2);
    const int slimeHp = slime->DataHolder()->BaseData().HP;
    const float slimeX = slime->gameObject()->position().x;
    input->skills[0]->Excute();
    EXPECT_EQ(Current(hero), "Attack");
    ASSERT_TRUE(FramesUntil([&] { return slime->DataHolder()->BaseData().HP < slimeHp; }, 30));
    EXPECT_EQ(slime->DataHolder()->BaseData().HP, slimeHp - 3);
    EXPECT_NE(Number("3"), nullptr);
    EXPECT_TRUE(slime->GetComponent<AudioSource>()->isPlaying()) << "the hit sound on the slime's source";
    EXPECT_GT(slime->GetComponent<Combat::KnockBackReciver>()->GetPushVelocity().x, 0);
    Frames(6);
    EXPECT_GT(slime->gameObject()->position().x, slimeX + 0.2f);

    // Skill_1 at the crate: it breaks once, throwing arcing debris, a mark and items.
    ASSERT_TRUE(FramesUntil([&] { return Current(hero) == "Idle"; }, 60));
    Place(hero, {4, 2.3f, 0});
    Frames(1);
    input->skills[1]->Excute();
    auto* crate = GameObject::FindByName("Crate")->GetComponent<HitBoom>();
    ASSERT_TRUE(FramesUntil([&] { return crate->broken(); }, 60)) << "the bolt reaches the crate";
    Frames(4);
    EXPECT_EQ(Count("DebrisMark(Clone)"), 1);
    EXPECT_GE(Count("DebrisWood(Clone)") + Count("DebrisWood2(Clone)"), 5);
    EXPECT_GE(Count("Coin(Clone)") + Count("Heart(Clone)"), 1);

    // A heart heals the hero by 5 with a green number.
    hero->Damage(slime, 8, 0);
    const int hurt = hero->DataHolder()->BaseData().HP;
    GameObject* heart = Instantiate(*AssetStore::Load<Template>("templates/Heart.json"), hero->gameObject()->position());
    ASSERT_NE(heart, nullptr);
    Frames(4);
    EXPECT_EQ(hero->DataHolder()->BaseData().HP, hurt + 5);
    EXPECT_EQ(Count("Heart(Clone)") >= 1 && GameObject::FindByName("Heart(Clone)") == heart, false) << "taken";
    ui::WorldText* heal = Number("5");
    ASSERT_NE(heal, nullptr);
    EXPECT_GT(heal->color.g, heal->color.r);

    // The picture: debris in the air with shadows, numbers (the heal among them), a pushed slime.
    bool airborne = false;
    for (auto* p : GameObject::FindObjectsOfType<FakeHeightObject>())
        airborne |= !p->isGrounded && p->trnsBody->position().y > p->gameObject()->position().y + 0.1f;
    EXPECT_TRUE(airborne);
    auto dir = testing_support::ScratchDir("shot");
    std::string png = (dir / "arena-combat.png").string();
    ASSERT_TRUE(render::SaveScreenshot(png));
    std::filesystem::copy_file(png, std::filesystem::temp_directory_path() / "mimic-arena-combat.png",
                               std::filesystem::copy_options::overwrite_existing);

    // Skill_1 kills the caster; its death hook fires once.
    int hooks = 0;
    caster->GetComponent<Combat::DieTrigger>()->OnHappen.AddListener([&] { ++hooks; });
    caster->DataHolder()->BaseData().HP = 4;
    Place(hero, {4, 6.5f, 0});
    Place(caster, {7, 6.5f, 0});
    ASSERT_TRUE(FramesUntil([&] { return Current(hero) == "Idle" && input->skills[1]->Check(); }, 120));
    input->skills[1]->Excute();
    ASSERT_TRUE(FramesUntil([&] { return caster->IsDead(); }, 60));
    Frames(10);
    EXPECT_EQ(hooks, 1);

    // Skill_3 spawns the imitation catcher at the channel's end, not before; it rides on the hero.
    Place(hero, {3, 4, 0});
    ASSERT_TRUE(FramesUntil([&] { return Current(hero) == "Idle"; }, 60));
    input->skills[3]->Excute();
    Frames(30);
    EXPECT_EQ(GameObject::FindByName("ImitateHandler(Clone)"), nullptr);
    EXPECT_EQ(Current(hero), "SkillLoop");
    ASSERT_TRUE(FramesUntil([&] { return GameObject::FindByName("ImitateHandler(Clone)") != nullptr; }, 90));
    Frames(1);
    EXPECT_EQ(GameObject::FindByName("ImitateHandler(Clone)")->parent(), hero->gameObject());

    // The hero's death: the death panel holds time; once it closes, 3 s later the hero is back
    // home with a fresh run cache.
    PlayCacheManage::Cache().damage = 7;
    hero->Damage(slime, 999, 0);
    ASSERT_NE(UIManager::instance().getTopUI(), nullptr);
    Frames(240);
    EXPECT_EQ(GameObject::FindByName("Player"), hero->gameObject()) << "no change while time is held";
    UIManager::instance().Close(UIType::DeadPanel);
    EXPECT_EQ(Time::timeScale(), 1);
    Frames(170);
    EXPECT_EQ(GameObject::FindByName("Player"), hero->gameObject());
    ASSERT_TRUE(FramesUntil(
        [] { return SceneManager::GetActiveScene()->name() == "Home" && GameObject::FindWithTag("Player"); }, 60));
    GameObject* again = GameObject::FindWithTag("Player");
    EXPECT_EQ(again->GetComponent<ScriptedInput>(), nullptr) << "home's own hero";
    EXPECT_EQ(PlayCacheManage::Cache().damage, 0);
    for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// J (the attack input) swings the hero's weapon: it hurts a monster it touches with the hero's
// damage and the run cache's bonus, once per swing, with the hit sound and the spark.
TEST_F(ArenaCombatTest, ThePlainAttackHurtsEachMonsterOncePerSwingWithSoundAndSpark) {
    LogCapture log;
    auto* hero = ActorNamed<StateMachine::Player>("Player");
    auto* slime = Monster("Slime", {4.9f, 4.5f, 0});
    ASSERT_TRUE(hero && slime);
    ReadyForAFight(hero);
    ClearTheFloorBut({slime});
    auto* input = hero->GetComponent<ScriptedInput>();
    const auto hit = AssetStore::Load<AudioClip>("sounds/hit_0.wav");
    struct Case {
        int bonus;
        int dealt;
    };
    for (const Case c : {Case{0, 2}, Case{3, 5}}) {
        SCOPED_TRACE(c.bonus);
        PlayCacheManage::Cache().damage = c.bonus;
        slime->DataHolder()->BaseData().HP = 20;
        ASSERT_TRUE(FramesUntil([&] { return Current(hero) == "Idle"; }, 60));
        Place(hero, {4, 4.5f, 0});
        Place(slime, {4.9f, 4.5f, 0});
        Frames(2);
        const int before = Hp(slime);
        const int sparks = Count("HitSpark(Clone)");
        input->attack = true;
        Frames(1);
        input->attack = false;
        ASSERT_TRUE(FramesUntil([&] { return Hp(slime) < before; }, 10)) << "the swing reaches the slime";
        EXPECT_EQ(Hp(slime), before - c.dealt);
        EXPECT_GT(Count("HitSpark(Clone)"), sparks);
        AudioSource* skillChannel = AudioManager::instance->skillSource.get();
        ASSERT_NE(skillChannel, nullptr);
        EXPECT_EQ(skillChannel->clip, hit);
        EXPECT_TRUE(skillChannel->isPlaying());
        // Out of the weapon's reach and back within the same swing: no second hit.
        Place(slime, {8, 4.5f, 0});
        Frames(2);
        Place(slime, {4.9f, 4.5f, 0});
        Frames(2);
        ASSERT_EQ(Current(hero), "Attack");
        EXPECT_EQ(Hp(slime), before - c.dealt);
        // The next swing hits again.
        ASSERT_TRUE(FramesUntil([&] { return Current(hero) == "Idle"; }, 30));
        Place(slime, {4.9f, 4.5f, 0});
        Frames(1);
        input->attack = true;
        Frames(1);
        input->attack = false;
        ASSERT_TRUE(FramesUntil([&] { return Hp(slime) < before - c.dealt; }, 10));
        EXPECT_EQ(Hp(slime), before - 2 * c.dealt);
    }
    for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// The swing's arc: a monster pressed against the hero in front of him, at his feet or over his head
// on the side he faces is hit (once per swing), whichever way he faces; one at his back is not.
TEST_F(ArenaCombatTest, ThePlainAttackReachesAMonsterTouchingTheHeroBelowOrAboveOnTheSideHeFaces) {
    auto* hero = ActorNamed<StateMachine::Player>("Player");
    auto* slime = Monster("Slime", {8, 4.5f, 0});
    ASSERT_TRUE(hero && slime);
    ReadyForAFight(hero);
    ClearTheFloorBut({slime});
    auto* input = hero->GetComponent<ScriptedInput>();
    struct Case {
        const char* name;
        int facing;
        Vec2 at;  // the slime's place from the hero's, for a hero facing right
        bool hit;
    };
    // The hero's feet box is 0.8 x 0.56 from his position up; the slime's is 0.6 x 0.45.
    const Case cases[] = {
        {"in front", 1, {0.71f, 0}, true},         {"at his feet", 1, {0.2f, -0.46f}, true},
        {"over his head", 1, {0.2f, 0.57f}, true}, {"at his back", 1, {-0.71f, 0}, false},
        {"right at his feet", 1, {0, -0.46f}, true}, {"right over his head", 1, {0, 0.57f}, true},
        {"at his feet, facing left", -1, {0.2f, -0.46f}, true},
        {"over his head, facing left", -1, {0.2f, 0.57f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slime->DataHolder()->BaseData().HP = 20;
        ASSERT_TRUE(FramesUntil([&] { return Current(hero) == "Idle"; }, 60));
        hero->AutoFlip(c.facing);
        ASSERT_EQ(hero->Movement()->FacingDirection(), c.facing);
        Place(hero, {4, 4.5f, 0});
        Place(slime, {4 + c.facing * c.at.x, 4.5f + c.at.y, 0});
        Frames(2);
        input->attack = true;
        Frames(1);
        input->attack = false;
        FramesUntil([&] { return Current(hero) != "Attack"; }, 30);
        EXPECT_EQ(Hp(slime), c.hit ? 18 : 20) << "one hit per swing, of the hero's damage, or none";
        Place(slime, {8, 4.5f, 0});
    }
}

// The boss's burst spares the boss and a slime inside it and hurts the hero; the same burst fired
// by the hero in the boss's form hurts the slime and not the hero.
TEST_F(ArenaCombatTest, AMonstersShotHurtsOnlyTheHeroAndTheSameShotInTheHerosFormOnlyMonsters) {
    auto* hero = ActorNamed<StateMachine::Player>("Player");
    auto* slime = Monster("Slime", {10.4f, 4.5f, 0});
    auto* boss = Monster("Boss", {9, 4.5f, 0});
    ASSERT_TRUE(hero && slime && boss);
    ReadyForAFight(hero);
    ClearTheFloorBut({slime, boss});
    Place(boss, {9, 4.5f, 0});
    Place(hero, {7.3f, 4.5f, 0});
    Place(slime, {10.4f, 4.5f, 0});
    Frames(2);
    const int heroBefore = Hp(hero), bossBefore = Hp(boss), slimeBefore = Hp(slime);
    Skill* burst = boss->gameObject()->Find("Core/Skills/Skill_0")->GetComponent<Skill>();
    ASSERT_EQ(burst->SkillSet()->assetPath, "data/skill/BossBurst.json");
    burst->Excute();
    ASSERT_TRUE(FramesUntil([&] { return Hp(hero) < heroBefore; }, 60)) << "the burst reaches the hero";
    Frames(30);
    EXPECT_EQ(Hp(boss), bossBefore) << "never its caster";
    EXPECT_EQ(Hp(slime), slimeBefore) << "never another monster";

    Place(boss, {40, 40, 0});
    ASSERT_TRUE(FramesUntil([&] { return Current(hero) == "Idle"; }, 240));
    auto* input = hero->GetComponent<ScriptedInput>();
    input->skills[0]->SetSkill(AssetStore::Load<SkillDefine>("data/skill/BossBurst.json"));
    input->skills[0]->SetCoolTime(0);
    Place(hero, {7.3f, 4.5f, 0});
    Place(slime, {8.6f, 4.5f, 0});
    Frames(2);
    const int heroNow = Hp(hero), slimeNow = Hp(slime);
    input->skills[0]->Excute();
    ASSERT_TRUE(FramesUntil([&] { return Hp(slime) < slimeNow; }, 60)) << "the hero's burst reaches the slime";
    Frames(30);
    EXPECT_EQ(Hp(hero), heroNow) << "never the hero who fired it";
}

// A fallen monster plays its death, gives what its hook gives, fades and is gone; the kill leaves
// nothing on the floor.
TEST_F(ArenaCombatTest, AFallenMonsterFadesOutAndLeaves) {
    LogCapture log;
    auto* hero = ActorNamed<StateMachine::Player>("Player");
    auto* slime = Monster("Slime", {6, 6, 0});
    ASSERT_TRUE(hero && slime);
    ReadyForAFight(hero);
    ASSERT_NE(slime->GetComponent<Combat::RemoveOnDeath>(), nullptr);
    const int experience = PlayCacheManage::Cache().experience;
    const int dust = Count("DustEffect(Clone)");
    Ref<GameObject> body(slime->gameObject());
    auto* picture = slime->GetComponent<SpriteRenderer>();
    slime->Damage(hero, 999, 0);
    EXPECT_EQ(Current(slime), "Die");
    EXPECT_GT(PlayCacheManage::Cache().experience, experience) << "its hook ran";
    EXPECT_GT(Count("DustEffect(Clone)"), dust);
    Frames(18);
    ASSERT_TRUE(body);
    EXPECT_LT(picture->GetColor().a, 0.75f) << "fading";
    EXPECT_GT(picture->GetColor().a, 0.0f);
    Frames(24);
    EXPECT_FALSE(body) << "gone after its fade";
    for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// Each monster's death hook leaves a stain on the floor, whose drops freeze where they land, and
// sends motes of light into the hero: the stain spreads, fades and goes; the motes vanish in him.
TEST_F(ArenaCombatTest, AFallenMonsterLeavesASpreadingStainAndMotesThatFlyIntoTheHero) {
    LogCapture log;
    auto* hero = ActorNamed<StateMachine::Player>("Player");
    ASSERT_TRUE(hero);
    ReadyForAFight(hero);
    ClearTheFloorBut({hero});
    Place(hero, {3, 4, 0});
    std::vector<Ref<GameObject>> stains, motes;
    for (const char* kind : {"Slime", "Caster", "Toad", "Bat"}) {
        SCOPED_TRACE(kind);
        Enemy* monster = Monster(kind, {8, 6, 0});
        ASSERT_NE(monster, nullptr);
        Frames(1);
        PlayCacheManage::Cache().experience = 0;  // no level-up panel stops the clock
        const int stainsBefore = Count("BloodStain(Clone)"), motesBefore = Count("EnegyEffect(Clone)");
        monster->Damage(hero, 9999, 0);
        ASSERT_EQ(Count("BloodStain(Clone)"), stainsBefore + 1);
        ASSERT_EQ(Count("EnegyEffect(Clone)"), motesBefore + 1);
        for (GameObject* o : AllRootObjects()) {
            if (o->name() == "BloodStain(Clone)" && std::find(stains.begin(), stains.end(), Ref<GameObject>(o)) == stains.end())
                stains.emplace_back(o);
            if (o->name() == "EnegyEffect(Clone)" && std::find(motes.begin(), motes.end(), Ref<GameObject>(o)) == motes.end())
                motes.emplace_back(o);
        }
    }
    ASSERT_EQ(stains.size(), 4u);
    ASSERT_EQ(motes.size(), 4u);
    Frames(10);
    for (auto& m : motes) EXPECT_GT(m->GetComponentInChildren<ParticleSystem>()->particleCount(), 0) << "a burst of motes";
    // Their own life is longer than the effect's: only reaching the hero ends them this soon.
    Frames(90);
    for (auto& m : motes) {
        ASSERT_TRUE(m);
        EXPECT_EQ(m->GetComponentInChildren<ParticleSystem>()->particleCount(), 0) << "every mote reached the hero";
    }
    for (auto& s : stains) {
        ASSERT_TRUE(s);
        auto* picture = s->GetComponent<SpriteRenderer>();
        EXPECT_FLOAT_EQ(picture->material()->GetFloat("_Spread"), 1.0f) << "spread out";
        auto* drops = s->GetComponentInChildren<ParticleSystem>();
        EXPECT_TRUE(drops->isPaused());
        EXPECT_EQ(drops->particleCount(), 8) << "the drops lie frozen";
    }
    Frames(300);
    ASSERT_TRUE(stains[0]);
    const float alpha = stains[0]->GetComponent<SpriteRenderer>()->GetColor().a;
    EXPECT_LT(alpha, 0.9f) << "fading";
    EXPECT_GT(alpha, 0.0f);
    Frames(400);
    for (auto& s : stains) EXPECT_FALSE(s) << "gone after its fade";
    for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// A coin or heart thrown out of a breakable drifts to a hero who comes near and is taken; one out
// of his reach stays where it fell.
TEST_F(ArenaCombatTest, ADroppedItemDriftsToANearbyHeroAndIsTaken) {
    LogCapture log;
    auto* hero = ActorNamed<StateMachine::Player>("Player");
    ASSERT_TRUE(hero);
    ReadyForAFight(hero);
    ClearTheFloorBut({hero});
    Place(hero, {4, 4, 0});
    Frames(2);
    struct Case {
        const char* item;
        float away;
        bool taken;
    } cases[] = {{"Coin", 1.3f, true}, {"Heart", 1.3f, true}, {"Coin", 2.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " at " + std::to_string(c.away));
        const Vec3 at = hero->gameObject()->position() + Vec3{c.away, 0.2f, 0};
        Ref<GameObject> item(Instantiate(*AssetStore::Load<Template>(std::string("templates/") + c.item + ".json"), at));
        ASSERT_TRUE(item);
        Frames(40);
        EXPECT_EQ(!item, c.taken);
        if (item) {
            EXPECT_NEAR(item->position().x, at.x, 1e-3f) << "out of reach, it stays";
            Destroy(item.get());
        }
    }
    for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// The boss room's way-out portals light up while the hero stands in one, and go back when he leaves.
TEST_F(ArenaCombatTest, AnExitPortalGlowsWhileTheHeroStandsInIt) {
    LogCapture log;
    auto* hero = ActorNamed<StateMachine::Player>("Player");
    ASSERT_TRUE(hero);
    ReadyForAFight(hero);
    ClearTheFloorBut({hero});
    GameObject* room = Instantiate(*AssetStore::Load<Template>("templates/BossTrigger.json"), {20, 20, 0});
    ASSERT_NE(room, nullptr);
    GameObject* portal = room->Find("ExitToHome");
    ASSERT_NE(portal, nullptr);
    portal->SetActive(true);
    auto* picture = portal->GetComponent<SpriteRenderer>();
    Place(hero, portal->position() + Vec3{3, 0, 0});
    Frames(3);
    const auto own = picture->GetSharedMaterial();
    Place(hero, portal->position());
    Frames(3);
    ASSERT_NE(picture->GetSharedMaterial(), nullptr);
    EXPECT_EQ(picture->GetSharedMaterial()->kind, MaterialKind::HurtFlash) << "lit";
    Place(hero, portal->position() + Vec3{3, 0, 0});
    Frames(3);
    EXPECT_EQ(picture->GetSharedMaterial(), own) << "back to its own look";
    for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// The Arena's spike traps strike all that stand in them together, hero and monster alike, once a
// second, with the hit's sound and spark; leaving a trap ends its strikes.
TEST_F(ArenaCombatTest, ASpikeTrapStrikesEveryoneInsideTogetherOnceASecond) {
    LogCapture log;
    auto* hero = ActorNamed<StateMachine::Player>("Player");
    auto* slime = Monster("Slime", {30, 30, 0});
    ASSERT_TRUE(hero && slime);
    ReadyForAFight(hero);
    ClearTheFloorBut({slime});
    slime->gameObject()->Find("HitBox")->SetActive(false);  // only the trap strikes here
    std::vector<GameObject*> traps;
    for (auto* trap : GameObject::FindObjectsOfType<Interactor::StaySyncTrigger>()) traps.push_back(trap->gameObject());
    ASSERT_EQ(traps.size(), 2u) << "the shipped Arena has two";
    const Vec3 at = traps[0]->position();
    hero->DataHolder()->BaseData().HP = 30;
    slime->DataHolder()->BaseData().HP = 30;
    Place(hero, at + Vec3{-0.3f, 0, 0});
    Place(slime, at + Vec3{0.3f, 0, 0});
    const int sparks = Count("HitSpark(Clone)");
    std::vector<int> heroHits, slimeHits;
    int heroHp = Hp(hero), slimeHp = Hp(slime);
    bool sparked = false;
    for (int frame = 0; frame < 200; ++frame) {
        Place(hero, at + Vec3{-0.3f, 0, 0});  // held in place: neither walks or is pushed out
        Place(slime, frame < 20 ? at + Vec3{3, 0, 0} : at + Vec3{0.3f, 0, 0});  // steps in later
        Frames(1);
        if (Hp(hero) < heroHp) {
            heroHits.push_back(frame);
            sparked = sparked || Count("HitSpark(Clone)") > sparks;
        }
        if (Hp(slime) < slimeHp) slimeHits.push_back(frame);
        heroHp = Hp(hero);
        slimeHp = Hp(slime);
    }
    ASSERT_GE(heroHits.size(), 3u);
    if (heroHits.front() < 20) heroHits.erase(heroHits.begin());  // before the slime came
    EXPECT_EQ(heroHits, slimeHits) << "one clock for all inside, whoever came first";
    for (size_t i = 1; i < heroHits.size(); ++i) EXPECT_NEAR(heroHits[i] - heroHits[i - 1], 60, 2) << "a second apart";
    EXPECT_EQ(Hp(slime), 30 - 2 * static_cast<int>(slimeHits.size()));
    EXPECT_TRUE(sparked);
    // Off the trap: no more strikes.
    Place(hero, at + Vec3{3, 0, 0});
    Place(slime, at + Vec3{-3, 0, 0});
    const int left = Hp(hero);
    Frames(130);
    EXPECT_EQ(Hp(hero), left);
    for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
