/*
 * Spawns actors into a small test world, puts a skill asset written as JSON into their slot
 * Skill_0, fires it with Excute and then checks the spawned copies, the actor's state and the
 * remaining cool-down. Time moves only through Frames, taken as 1/60 s each, so every wait below
 * is a frame count. A slot must get its data and run a frame before it is fired. The play cache,
 * the message bus and the probe's record are shared statics, so tests that loop over cases rebuild
 * the world and reset what they rely on before each one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "game/actors/combat/contact_handlers.h"
#include "game/actors/combat/touch_trigger.h"
#include "game/actors/skills/simple_movers.h"
#include "game/actors/skills/skill.h"

using namespace engine;
using GameData::Cache::PlayCacheManage;
using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgKey;
using MsgFramework::MsgTopic;

namespace {

// Notes, when the copy first starts, what the spawn filled in.
class StartProbe : public Component {
public:
    // Static because the spawn creates the probe from a template, leaving the test no pointer to
    // it; SetUp empties it so entries from an earlier test don't count.
    static inline std::vector<std::string> seen;
    void Start() override {
        auto* holder = GetComponent<FireSkillActorHolder>();
        auto* dir = GetComponent<Basic::DirectionMono>();
        // One entry reads name|holder's actor|skill index|facing x, with "-" when no actor was
        // filled in. The direction is read unconditionally, so a template carrying this probe must
        // also carry DirectionMono.
        seen.push_back(name() + "|" + (holder && holder->actor ? holder->actor->name() : "-") + "|" +
                       (holder ? holder->actorSkillIndex : "") + "|" + std::to_string(static_cast<int>(dir->Direction().x)));
    }
};
// Registered by type name because the shot templates list "StartProbe" among their components.
MIMIC_REGISTER(StartProbe) {}

class SkillSlotsTest : public testing_support::ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        StartProbe::seen.clear();
        // Attack and Skill play once while the other clips loop, so an actor can run out of Skill
        // and move on to SkillLoop in the charge test.
        WriteData("animations/skill.json", R"({"clips": [{"name": "Idle", "sheet": "t", "frames": ["a"], "fps": 6, "loop": true},
            {"name": "Run", "sheet": "t", "frames": ["b"], "fps": 6, "loop": true},
            {"name": "Attack", "sheet": "t", "frames": ["a", "b", "c"], "fps": 12, "loop": false},
            {"name": "Skill", "sheet": "t", "frames": ["a", "b"], "fps": 12, "loop": false},
            {"name": "SkillLoop", "sheet": "t", "frames": ["c"], "fps": 6, "loop": true}]})");
        // The three templates differ only in name, which lets Copies tell which step spawned.
        // Their damage of 4 is the base that the cache's bonus is added to.
        for (const char* name : {"ShotA", "ShotB", "ShotC"})
            WriteData(std::string("templates/") + name + ".json", std::string(R"({"root": {"id": 1, "name": ")") + name +
                                                                      R"(", "tag": "Skill", "components": [
                {"type": "DirectionMono"}, {"type": "TouchTrigger"}, {"type": "DamageHandler", "fields": {"damage": 4}},
                {"type": "FireSkillActorHolder"}, {"type": "StartProbe"}]}})");
    }
    // A skill data asset written for the test; `steps` is the JSON list of its steps.
    std::shared_ptr<SkillDefine> Define(const std::string& name, const std::string& fields, const std::string& steps) {
        // The counter gives each call its own path, so cases that reuse a name, such as the two
        // monster cases of the cool-down test, never load each other's asset.
        const std::string file = name + std::to_string(++_assets);
        // The comma is added only when there are other fields, which keeps the JSON valid for an
        // empty string; callers pass fields without a trailing comma.
        WriteData("data/skill/" + file + ".json", R"({"type": "SkillDefine", "fields": {)" + fields +
                                                      (fields.empty() ? "" : ", ") + R"("skills": )" + steps + "}}");
        return AssetStore::Load<SkillDefine>("data/skill/" + file + ".json");
    }
    // An actor with the skill in its slot Skill_0, started and given its data.
    template <class T = Skill> T* Slot(AbstractrActor* actor) {
        GameObject* o = actor->gameObject()->Find("Core/Skills/Skill_0");
        return o->GetComponent<T>();
    }
    // Spawns a hero or monster, gives its slot the data and runs the frames needed before firing.
    // Any type other than "Skill" swaps the slot's component for an EnemySkill. The actor is
    // handed back through out when the caller needs it.
    Skill* Armed(const std::string& type, const std::shared_ptr<SkillDefine>& skill, bool hero = false,
                 AbstractrActor** out = nullptr) {
        testing_support::ActorSetup setup;
        setup.controller = "animations/skill.json";
        auto* actor = Spawn(hero ? "Player" : "Monster", setup);
        // The tag is set before any of the frames below run, so the slot's first frame already
        // sees a hero.
        if (hero) actor->gameObject()->setTag("Player");
        if (out) *out = actor;
        Skill* slot = Slot(actor);
        if (type != "Skill") {
            GameObject* o = slot->gameObject();
            Destroy(slot);
            slot = o->AddComponent<EnemySkill>();
        }
        slot->SkillSetData = skill;
        Frames(2);  // the slot takes its data at the end of its first frame
        return slot;
    }
    int _assets = 0;
    // Counts root objects only; a copy parented under another object would not be found.
    static int Copies(const std::string& name) {
        int n = 0;
        for (GameObject* o : AllRootObjects()) n += o->name() == name + "(Clone)";
        return n;
    }
};

TEST_F(SkillSlotsTest, CoolDownsByCase) {
    struct Case {
        const char* name;
        bool hero;
        float coolTime, excuteTime, cacheCool;
        float coolsFor;  // seconds until the slot may fire again
    };
    // The cache shortens only the hero's cool-down: 3 - 0.5 = 2.5 s, while the monster keeps its
    // full 2 s. Results below zero stop at zero: 0.3 - 0.5 and a plain -2 both leave the slot
    // ready at once.
    const Case cases[] = {
        {"hero single", true, 3, 0, 0.5f, 2.5f},
        {"monster single ignores the cache", false, 2, 0, 0.5f, 2.0f},
        {"hero reduction below zero", true, 0.3f, 0, 0.5f, 0},
        {"negative cool time", false, -2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop::ResetWorld();
        World::CreateScene("Test");
        PlayCacheManage::ResetForTests();
        // The previous case's listener holds a reference to a vector that has gone out of scope,
        // so it has to be dropped before this case's slot publishes.
        MsgCore<float>::ClearForTests();
        // Must follow the reset above, which would otherwise wipe the value.
        PlayCacheManage::Cache().coolTime = c.cacheCool;
        auto skill = Define(std::string("Cool") + (c.hero ? "H" : "M"),
                            R"("coolTime": )" + std::to_string(c.coolTime) + R"(, "excuteTime": )" + std::to_string(c.excuteTime),
                            R"([{"animationName": "", "skillPrefab": "templates/ShotA.json"}])");
        Skill* slot = Armed("Skill", skill, c.hero);
        std::vector<float> fractions;
        // Only its address matters, as the listener's identity; static storage keeps that address
        // valid beyond the loop body.
        static int owner;
        // The key's text is the actor's tag followed by the slot number, so Skill_0 publishes
        // under "Player0" or "Monster0".
        MsgCore<float>::Listen(MsgKey::Build(MsgTopic::Skill, MsgEvent::CoolTime, (c.hero ? "Player" : "Monster") + std::string("0")),
                               &owner, 1, [&](const float& v) { fractions.push_back(v); });
        slot->Excute();
        // Read before any frame runs, so the cool-down must be set by Excute itself.
        EXPECT_NEAR(slot->GetCoolTime(), c.coolsFor, 1e-5);
        Frames(1);
        if (c.coolsFor > 0 && c.coolTime > 0) {
            ASSERT_FALSE(fractions.empty());
            // The published value is the time left over the unreduced cool time. For the hero that
            // is (2.5 - 1/60) / 3, about 0.828, so the display starts below 1 when the cache
            // shortens the wait.
            EXPECT_NEAR(fractions.front(), (c.coolsFor - 1.0f / 60) / c.coolTime, 1e-3);
        }
        EXPECT_EQ(Copies("ShotA"), 1);
        // A second shot right away shows whether the slot is blocked: a cooling slot stays at one
        // copy, a ready one makes a second.
        slot->Excute();
        Frames(1);
        EXPECT_EQ(Copies("ShotA"), c.coolsFor > 0 ? 1 : 2);
    }
}

TEST_F(SkillSlotsTest, ChargedHeroSkillChannelsForTheReducedTimeAndSpawnsAtItsEnd) {
    PlayCacheManage::Cache().coolTime = 0.5f;
    auto skill = Define("Charge", R"("coolTime": 1, "excuteTime": 0.5)",
                        R"([{"animationName": "Skill", "skillPrefab": "templates/ShotA.json", "prefabDelayTime": 5}])");
    AbstractrActor* hero = nullptr;
    Skill* slot = Armed("Skill", skill, true, &hero);
    slot->Excute();
    auto* loop = static_cast<Actor*>(hero)->Skill_Loop();
    // With 0.5 in the cache the channel must last 0.2 s instead of the 0.5 s in the data.
    EXPECT_NEAR(loop->_maxExcuteTime, 0.2f, 1e-5);
    Frames(18);  // the state's clip (0.25 s), then the channel
    EXPECT_EQ(Current(hero), "SkillLoop");
    EXPECT_EQ(Copies("ShotA"), 0);
    // That makes 32 frames, about 0.53 s. The step's own delay is 5 s, so a copy at this point can
    // only come from the end of the channel.
    Frames(14);
    EXPECT_EQ(Copies("ShotA"), 1) << "spawned when the channel ran out, not after the delay";
}

TEST_F(SkillSlotsTest, ComboRingSpawnsTheStepItFired) {
    // Steps may follow each other no faster than 0.1 s, which is 6 frames, and the next one has to
    // come within the 0.5 s window.
    auto skill = Define("Combo", R"("coolTime": 2, "skillComboTime": 0.5, "skillClipTimeMin": 0.1)",
                        R"([{"animationName": "", "skillPrefab": "templates/ShotA.json"},
                            {"animationName": "", "skillPrefab": "templates/ShotB.json"},
                            {"animationName": "", "skillPrefab": "templates/ShotC.json"}])");
    Skill* slot = Armed("Skill", skill);
    slot->Excute();
    Frames(1);
    EXPECT_EQ(Copies("ShotA"), 0) << "no combo step within the first minimum wait after the data came";
    Frames(6);
    for (const char* expected : {"ShotA", "ShotB", "ShotC"}) {
        SCOPED_TRACE(expected);
        slot->Excute();
        // The repeat is skipped for the last step, after which the index is back at 0.
        if (std::string(expected) != "ShotC") slot->Excute();  // within the minimum wait: nothing
        Frames(2);
        EXPECT_EQ(Copies(expected), 1);
        // With the two frames above this makes 8, about 0.13 s: past the minimum wait but well
        // inside the combo window.
        Frames(6);
    }
    // The total catches a stray copy from an ignored press or from a step fired twice.
    EXPECT_EQ(Copies("ShotA") + Copies("ShotB") + Copies("ShotC"), 3);
    EXPECT_EQ(slot->_index, 0);
    EXPECT_EQ(slot->GetCoolTime(), 0) << "the ring goes on without cool-down";
    // Now 38 frames have passed since the last step, about 0.63 s. The window closed at 0.5 s, so
    // roughly 0.13 s of the 2 s cool-down is used up, leaving about 1.87 s.
    Frames(30);
    EXPECT_EQ(slot->_index, 0);
    EXPECT_GT(slot->GetCoolTime(), 1.5f) << "the full cool-down once the window ran out";
    EXPECT_LE(slot->GetCoolTime(), 2.0f);
}

TEST_F(SkillSlotsTest, SpawnFillsTheCopyBeforeItsStart) {
    PlayCacheManage::Cache().damage = 3;
    auto skill = Define("Bolt", R"("targetLayer": [7, 10])", R"([{"animationName": "", "offset": [1, 0.5],
        "skillPrefab": "templates/ShotA.json", "prefabDelayTime": 0.1}])");
    AbstractrActor* hero = nullptr;
    Skill* slot = Armed("Skill", skill, true, &hero);
    // Turns the hero to face -1 before firing, so facing and the mirrored offset can be told from
    // their defaults.
    hero->Movement()->Flip();
    slot->Excute();
    // Ten frames are about 0.17 s, enough to pass the 0.1 s spawn delay.
    Frames(10);
    ASSERT_EQ(StartProbe::seen.size(), 1u);
    EXPECT_EQ(StartProbe::seen[0], "ShotA(Clone)|Player(Clone)|Player0|-1") << "holder and facing seen at Start";
    GameObject* copy = GameObject::FindByName("ShotA(Clone)");
    EXPECT_EQ(copy->GetComponent<TouchTrigger>()->targetLayer.value, (1 << 7) | (1 << 10));
    auto* damage = copy->GetComponent<Combat::DamageHandler>();
    // The template's 4 plus the cache's 3.
    EXPECT_EQ(damage->damage, 7);
    EXPECT_EQ(damage->damageFrom.get(), hero);
    const Vec3 at = copy->position(), from = slot->gameObject()->position();
    // The offset is measured from the slot's object and its x follows the facing, so 1 becomes -1
    // while y keeps its 0.5.
    EXPECT_NEAR(at.x - from.x, -1, 1e-5);
    EXPECT_NEAR(at.y - from.y, 0.5f, 1e-5);
}

TEST_F(SkillSlotsTest, StatesThatBlockASkill) {
    auto skill = Define("Block", "", R"([{"animationName": "", "skillPrefab": "templates/ShotA.json"}])");
    AbstractrActor* actor = nullptr;
    Skill* slot = Armed("Skill", skill, false, &actor);
    for (const char* state : {"Idle", "Run", "Attack", "Skill", "SkillLoop", "Tired", "Vertigo", "Die"}) {
        SCOPED_TRACE(state);
        static_cast<Actor*>(actor)->ChgState(state);
        // Check only asks and nothing is fired, so no cool-down carries from one state to the next
        // and the state alone decides the answer.
        EXPECT_EQ(slot->Check(), std::string(state) == "Idle" || std::string(state) == "Run");
    }
}

TEST_F(SkillSlotsTest, BadDataFiresSafely) {
    struct Case {
        const char* name;
        std::string steps;
        bool spawns;
        bool cools;
        std::string state;
    };
    // The cool-down starts whenever a step exists, even if it spawns nothing; an empty list starts
    // none. An unknown or empty animation name leaves the actor in Idle, and a negative delay
    // spawns without waiting.
    const Case cases[] = {
        {"no steps", "[]", false, false, "Idle"},
        {"step without template", R"([{"animationName": "Attack"}])", false, true, "Attack"},
        {"unknown state", R"([{"animationName": "Fly", "skillPrefab": "templates/ShotA.json"}])", true, true, "Idle"},
        {"negative delay", R"([{"animationName": "", "skillPrefab": "templates/ShotA.json", "prefabDelayTime": -3}])", true, true, "Idle"},
        {"template that does not load", R"([{"animationName": "", "skillPrefab": "templates/Missing.json"}])", false, true, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop::ResetWorld();
        World::CreateScene("Test");
        // Created before the asset and the actor so that errors logged while loading or arming
        // count as well.
        LogCapture log;
        auto skill = Define("Bad", R"("coolTime": 1)", c.steps);
        AbstractrActor* actor = nullptr;
        Skill* slot = Armed("Skill", skill, false, &actor);
        slot->Excute();
        EXPECT_EQ(Current(actor), c.state);
        Frames(2);
        EXPECT_EQ(Copies("ShotA"), c.spawns ? 1 : 0);
        EXPECT_EQ(slot->GetCoolTime() > 0, c.cools);
        bool errors = false;
        for (auto& line : log.lines()) errors |= line.level == LogLevel::Error;
        // Only an empty step list and an unloadable template are reported as errors; an unknown
        // state, a missing template entry and a negative delay must pass without one.
        EXPECT_EQ(errors, std::string(c.name) == "no steps" || std::string(c.name) == "template that does not load");
    }
}

TEST_F(SkillSlotsTest, OutsideCoolDownOnASkillWithoutOnePublishesZero) {
    auto skill = Define("Free", "", R"([{"animationName": ""}])");
    AbstractrActor* hero = nullptr;
    Skill* slot = Armed("Skill", skill, true, &hero);
    std::vector<float> fractions;
    static int owner;
    MsgCore<float>::Listen(MsgKey::Build(MsgTopic::Skill, MsgEvent::CoolTime, "Player0"), &owner, 1,
                           [&](const float& v) { fractions.push_back(v); });
    // The data gives no cool time, so there is no full length to divide the 1.5 s by. The slot has
    // to publish 0, and the comparison below also rejects infinity or NaN.
    slot->SetCoolTime(1.5f);
    Frames(2);
    ASSERT_FALSE(fractions.empty());
    for (float f : fractions) EXPECT_EQ(f, 0);
}

TEST_F(SkillSlotsTest, SlotNameWithoutUnderscoreHasNoSlotText) {
    LogCapture log;
    auto* actor = Spawn("Monster");
    GameObject* o = actor->gameObject()->Find("Core/Skills/Skill_0");
    // Renamed before the component is added, because the slot text is checked without a frame in
    // between. The spawned Skill stays on the object; the test works with the new one.
    o->setName("Melee");
    auto* slot = o->AddComponent<Skill>();
    EXPECT_EQ(slot->_nameIndex, "");
    bool error = false;
    for (auto& line : log.lines()) error |= line.level == LogLevel::Error && line.text.find("Melee") != std::string::npos;
    EXPECT_TRUE(error);
    // A slot without slot text must still take data and fire.
    slot->SkillSetData = Define("Named", "", R"([{"animationName": "", "skillPrefab": "templates/ShotA.json"}])");
    Frames(1);
    slot->Excute();
    Frames(2);
    EXPECT_EQ(Copies("ShotA"), 1);
}

TEST_F(SkillSlotsTest, MonsterConditions) {
    struct Case {
        const char* name;
        float checkDistance, lessHPPercent;
        Vec3 hero;
        int hp;
        bool fires;
    };
    // A distance of 0 is a real limit that only a hero on the same spot meets, whereas a health
    // percent of 0 sets no condition. The hero at (3, 4) is 5 away and in range of 6; at (5, 4) he
    // is about 6.4 away. Half of 40 is 20, and the limit is inclusive: 20 fires, 21 does not.
    const Case cases[] = {
        {"distance 0, hero away", 0, 0, {1, 0, 0}, 40, false},
        {"distance 0, hero on top", 0, 0, {0, 0, 0}, 40, true},
        {"in range", 6, 0, {3, 4, 0}, 40, true},
        {"out of range", 6, 0, {5, 4, 0}, 40, false},
        {"half health not reached", 6, 50, {1, 0, 0}, 21, false},
        {"half health reached", 6, 50, {1, 0, 0}, 20, true},
    };
    WriteState("data/state/T.json", R"("HP": 40, "maxHP": 40, "moveVelocity": 2)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop::ResetWorld();
        World::CreateScene("Test");
        PlayCacheManage::ResetForTests();
        // Differs from the monster's own maximum of 40 on purpose of the check: measured against
        // 100, the case with 21 health would already fire.
        PlayCacheManage::Cache().maxHp = 100;
        GameObject* hero = World::CreateGameObject("Hero");
        hero->setTag("Player");
        hero->setPosition(c.hero);
        AbstractrActor* monster = Spawn("Monster");
        Skill* old = Slot(monster);
        GameObject* o = old->gameObject();
        Destroy(old);
        auto* slot = o->AddComponent<EnemySkill>();
        slot->checkDistance = c.checkDistance;
        slot->lessHPPercent = c.lessHPPercent;
        slot->SkillSetData = Define("Enemy", "", R"([{"animationName": ""}])");
        Frames(1);
        Numbers(monster).HP = c.hp;
        // Places monster and slot at the origin so the hero's coordinates give the distance
        // directly. Moving the monster carries its children along, so the slot's local position is
        // cleared last.
        o->setPosition({0, 0, 0});
        monster->gameObject()->setPosition({0, 0, 0});
        o->setLocalPosition({0, 0, 0});
        EXPECT_EQ(slot->Check(), c.fires);
    }
}

TEST_F(SkillSlotsTest, RandomRotationUsesWholeDegreesBelow360) {
    auto skill = Define("Spin", "", R"([{"animationName": "", "skillPrefab": "templates/ShotA.json", "isRandomRotate": true}])");
    Skill* slot = Armed("Skill", skill);
    std::set<int> angles;
    // The skill has no cool time, so it can fire in each frame. For 400 even draws from 360
    // degrees about 240 different values are expected, which leaves room above the 200 demanded
    // below.
    for (int i = 0; i < 400; ++i) {
        slot->Excute();
        Frames(1);
    }
    for (GameObject* o : AllRootObjects())
        if (o->name() == "ShotA(Clone)") angles.insert(static_cast<int>(o->rotation()));
    ASSERT_FALSE(angles.empty());
    EXPECT_GE(*angles.begin(), 0);
    EXPECT_LE(*angles.rbegin(), 359);
    EXPECT_GT(angles.size(), 200u);
}

// A skill's mask names its caster's foes: either side's layer in it means the other side of the
// caster, so a monster's shot never hits monsters and the hero's shot never hits the hero.
TEST_F(SkillSlotsTest, ACopysTargetsAreTheCastersFoes) {
    constexpr int player = 1 << 6, enemy = 1 << 7, wall = 1 << 10, obstacle = 1 << 11;
    struct Case {
        int mask;
        bool hero;
        int targets;
    };
    // Bits 10 and 11 pass through unchanged, and a mask naming neither side gains none. With both
    // sides set, the caster's own bit drops out: 6, 7 and 10 become 6 and 10 for a monster, 7 and
    // 10 for the hero.
    const Case cases[] = {
        {player | wall, false, player | wall},
        {player | wall, true, enemy | wall},
        {player | enemy | wall, false, player | wall},
        {player | enemy | wall, true, enemy | wall},
        {enemy | wall | obstacle, true, enemy | wall | obstacle},
        {enemy | wall | obstacle, false, player | wall | obstacle},
        {wall, true, wall},
        {0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + (c.hero ? " hero" : " monster"));
        EXPECT_EQ(Skill::TargetsFor(c.mask, c.hero).value, c.targets);
    }
    // The spawn applies it: a monster's copy of a skill masking both sides reports the hero only.
    auto skill = Define("Both", R"("targetLayer": [6, 7, 10])", R"([{"animationName": "", "skillPrefab": "templates/ShotA.json"}])");
    Skill* slot = Armed("Skill", skill);
    slot->Excute();
    Frames(2);
    GameObject* copy = GameObject::FindByName("ShotA(Clone)");
    // Stops the test here when nothing was spawned, since the next line dereferences the copy.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<TouchTrigger>()->targetLayer.value, player | wall);
}

}  // namespace
