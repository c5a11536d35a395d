/*
 * Drives spawned actors through damage, stun, death, movement and named calls, and checks the
 * state they enter and the numbers their data holder keeps. Spawn builds the actor, but the holder
 * copies its data asset at start, so tests that rely on those numbers run a frame before the first
 * hit. Damage then works on that copy: it lowers health, may drain the stun gauge and may change
 * state, all before the call returns. Data files must be written before the Spawn that names them.
 * The run cache and the persistent data live outside the actor and are reached through static
 * calls.
 */
#include <gtest/gtest.h>

#include <climits>

#include "actor_fixture.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "game/actors/core/core_controller.h"
#include "game/actors/core/movement.h"
#include "game/actors/die_trigger.h"
#include "game/actors/enemy.h"
#include "game/actors/core/player_data_holder.h"
#include "game/actors/player.h"
#include "game/gamedata/persist_manager.h"

using namespace testing_support;

class ActorCoreTest : public ActorTest {};

TEST_F(ActorCoreTest, CreationFindsTheCorePartsAndStartsInIdleWithTheNineStatesInOrder) {
    Actor* a = Spawn("Slime");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->Movement(), nullptr);
    ASSERT_NE(a->DataHolder(), nullptr);
    std::vector<std::string> names;
    // The order is compared as well as the names, so a state added or moved shows up here.
    for (auto& s : a->States()) names.push_back(s->StateName);
    EXPECT_EQ(names, (std::vector<std::string>{"Idle", "Run", "Die", "Attack", "SkillLoop", "Skill", "Wait", "Vertigo",
                                               "Tired"}));
    EXPECT_EQ(Current(a), "Idle");
    Frames(1);
    EXPECT_EQ(Numbers(a).HP, 20) << "the holder copied its data asset when it started";
    EXPECT_EQ(InputOf(a)->skills.size(), 1u) << "the skill controller appended its slot";
}

TEST_F(ActorCoreTest, ChgStateByNameReentersTheCurrentStateAndIgnoresUnknownNames) {
    Actor* a = Spawn("Slime");
    // An unknown name returns null and leaves the current state running.
    EXPECT_EQ(a->ChgState("Sleep"), nullptr);
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_EQ(a->ChgState("idle"), nullptr) << "names are case-sensitive";
    a->ChgState("Wait");
    EXPECT_TRUE(a->CurStateIn({"Run", "Wait"}));
    EXPECT_FALSE(a->IsDead());
}

TEST_F(ActorCoreTest, DamageTakesTheAbsoluteAmount) {
    // INT_MIN has no positive counterpart in an int, so its absolute value needs care. Health
    // stops at 0 however large the hit.
    struct Case {
        int damage, hp;
    } cases[] = {{7, 13}, {-7, 13}, {0, 20}, {INT_MIN, 0}, {INT_MAX, 0}};
    for (const Case& c : cases) {
        // A new actor for each case, so that damage does not add up from one to the next.
        Actor* a = Spawn("Slime");
        Frames(1);
        a->Damage(nullptr, c.damage, 0);
        EXPECT_EQ(Numbers(a).HP, c.hp) << c.damage;
        EXPECT_EQ(a->IsDead(), c.hp == 0) << c.damage;
    }
}

TEST_F(ActorCoreTest, StunGaugeBreaksOnTheThirdHitOfFourThenNeedsTwiceAsMuchForHalfTheTime) {
    Actor* a = Spawn("Slime");
    Frames(1);
    struct Step {
        int stun;
        int gauge, max;
        float duration;
        // The gauge goes 10, 6, 2, and the third hit would take it to -2. That breaks it: the
        // maximum doubles to 20, the gauge fills up to it and the duration halves. Each hit also
        // costs 1 health, which leaves the slime well alive.
        const char* state;
    } steps[] = {
        {4, 6, 10, 10, "Idle"}, {4, 2, 10, 10, "Idle"}, {4, 20, 20, 5, "Vertigo"},
        {4, 20, 20, 5, "Vertigo"},  // hits while stunned do not count
    };
    for (const Step& s : steps) {
        a->Damage(nullptr, 1, s.stun);
        EXPECT_EQ(Numbers(a).vertigoValue, s.gauge);
        EXPECT_EQ(Numbers(a).vertigoMaxValue, s.max);
        EXPECT_FLOAT_EQ(Numbers(a).vertigoDuration, s.duration);
        EXPECT_EQ(Current(a), s.state);
    }
    // Leaves the stun early, since hits during it do not reach the gauge.
    a->ChgState("Idle");
    a->Damage(nullptr, 1, 19);
    EXPECT_EQ(Current(a), "Idle");
    // 19 of 20 left 1, so this lands exactly on zero, which already counts as a break. The maximum
    // doubles again to 40 and the duration halves to 2.5.
    a->Damage(nullptr, 1, 1);
    EXPECT_EQ(Current(a), "Vertigo");
    EXPECT_EQ(Numbers(a).vertigoMaxValue, 40);
    EXPECT_FLOAT_EQ(Numbers(a).vertigoDuration, 2.5f);
}

TEST_F(ActorCoreTest, GaugeRefillsOnlyAfterAPauseLongerThanTheResetTime) {
    WriteState("data/state/Quick.json", R"("HP": 20, "vertigoResetTime": 0.5)");
    ActorSetup setup;
    setup.data = "data/state/Quick.json";
    Actor* a = Spawn("Slime", setup);
    Frames(1);
    a->Damage(nullptr, 1, 4);
    EXPECT_EQ(Numbers(a).vertigoValue, 6);
    // A second of frames, twice the reset time. Without the refill the next hit would leave 6 - 4
    // = 2.
    Frames(60);
    a->Damage(nullptr, 1, 4);
    EXPECT_EQ(Numbers(a).vertigoValue, 6) << "refilled to 10 first";
}

TEST_F(ActorCoreTest, StunNumbersSaturateInsteadOfOverflowing) {
    WriteState("data/state/Huge.json", R"("HP": 20, "vertigoValue": -5, "vertigoMaxValue": 2000000000)");
    ActorSetup setup;
    setup.data = "data/state/Huge.json";
    Actor* a = Spawn("Slime", setup);
    Frames(1);
    // -5 - INT_MAX lies below INT_MIN, and twice 2000000000 lies above INT_MAX, so both the
    // subtraction and the doubling would overflow in plain int arithmetic.
    a->Damage(nullptr, 1, INT_MAX);
    EXPECT_EQ(Current(a), "Vertigo");
    EXPECT_EQ(Numbers(a).vertigoMaxValue, INT_MAX);
    EXPECT_EQ(Numbers(a).vertigoValue, INT_MAX);
}

TEST_F(ActorCoreTest, AKillingHitEntersDieFlashesAndLeavesTheGaugeAlone) {
    Actor* a = Spawn("Slime");
    Frames(1);
    auto* body = a->GetComponent<engine::SpriteRenderer>();
    auto before = body->sharedMaterial;
    a->_HurtMaterial = std::make_shared<engine::Material>();
    // 25 is more than the 20 health, so the hit kills. Its 9 stun points are dropped: the gauge
    // stays at 10 and no stun time is noted.
    a->Damage(nullptr, 25, 9);
    EXPECT_TRUE(a->IsDead());
    EXPECT_EQ(body->sharedMaterial, a->_HurtMaterial);
    EXPECT_EQ(Numbers(a).vertigoValue, 10);
    EXPECT_EQ(a->_lastVertigoHitTime, 0);
    // At 60 frames a second 0.2 s is 12 frames; one more takes the clock past it. The flash ends
    // although the actor is dead.
    Frames(13);  // 0.2 s of game time
    EXPECT_EQ(body->sharedMaterial, before);
}

TEST_F(ActorCoreTest, DeathTurnsTheBodyDisablesItsCollidersAndFiresTheHookOnce) {
    Actor* a = Spawn<Enemy>("Slime");
    Frames(1);
    int hooks = 0;
    a->GetComponent<Combat::DieTrigger>()->OnHappen.AddListener([&] { ++hooks; });
    // Exactly the full health, so reaching 0 is enough to die.
    a->Damage(nullptr, 20, 0);
    a->Damage(nullptr, 20, 0);  // a hit on the dead does nothing
    EXPECT_EQ(hooks, 1);
    EXPECT_FLOAT_EQ(a->gameObject()->localRotation(), 90);
    // Passing true takes in colliders on inactive children too.
    for (auto* c : a->gameObject()->GetComponentsInChildren<engine::Collider2D>(true)) EXPECT_FALSE(c->enabled());
    EXPECT_EQ(InputOf(a)->woken, 0 + 1) << "only the living hit woke the AI";
    EXPECT_FLOAT_EQ(InputOf(a)->lastExitTime, 5);
}

TEST_F(ActorCoreTest, HealthIsCappedByTheRunCacheMaximumForMonstersToo) {
    WriteState("data/state/Big.json", R"("HP": 500, "maxHP": 500)");
    ActorSetup setup;
    setup.data = "data/state/Big.json";
    Actor* a = Spawn("Boss", setup);
    Frames(1);
    EXPECT_FALSE(GameData::Cache::PlayCacheManage::HasCache());
    // 500 - 1 = 499 is cut to the run cache's maximum of 30, while the actor's own maxHP stays as
    // its data set it.
    a->Damage(nullptr, 1, 0);
    EXPECT_EQ(Numbers(a).HP, 30);
    EXPECT_EQ(Numbers(a).maxHP, 500);
    EXPECT_TRUE(GameData::Cache::PlayCacheManage::HasCache()) << "the first hit made the run cache";
    // The change goes to the actor's numbers and to the cache together, which is why both are read
    // below.
    GameData::Cache::PlayCacheManage::AddHP(a->DataHolder(), -10);
    EXPECT_EQ(Numbers(a).HP, 20);
    EXPECT_EQ(GameData::Cache::PlayCacheManage::Cache().hp, 20);
}

TEST_F(ActorCoreTest, EachActorWorksOnItsOwnCopyOfTheDataAsset) {
    Actor* a = Spawn("Slime");
    Actor* b = Spawn("Slime");
    Frames(1);
    a->Damage(nullptr, 5, 0);
    EXPECT_EQ(Numbers(b).HP, 20);
    // Loads the asset the actors were filled from; writing to it in place would have carried the
    // damage over to later spawns.
    auto asset = engine::AssetStore::Load<Core::StateData::StateDataDefine>("data/state/T.json");
    EXPECT_EQ(asset->BaseData().HP, 20);
}

TEST_F(ActorCoreTest, MovementObeysItsLockAndAutoFlipTurnsOnlyAgainstTheFacing) {
    Actor* a = Spawn("Slime");
    Core::Movement* m = a->Movement();
    auto* rb = a->GetComponent<engine::Rigidbody2D>();
    // The direction is brought to unit length, so {0, 2} at speed 3 gives 3 and not 6.
    m->SetVelocity(3, {0, 2});
    EXPECT_FLOAT_EQ(rb->velocity().y, 3);
    // A zero direction has no unit length to scale to and must give rest.
    m->SetVelocity(3, {0, 0});
    EXPECT_EQ(rb->velocity().sqrLength(), 0);
    m->SetVelocity(3, {1, 0});
    m->CanMove(false);
    // If the lock failed, this call would set x to 0 and the next one would set it to -3.
    m->SetVelocity(3, {0, 1});
    m->SetVelocityX(3, -1);
    EXPECT_FLOAT_EQ(rb->velocity().x, 3) << "locked: unchanged";
    m->SetVelocityZero();
    EXPECT_EQ(rb->velocity().sqrLength(), 0) << "stopping ignores the lock";
    // An input of 0 or one that matches the facing changes nothing. The facing turns at the third
    // case and back at the last, two flips in all.
    struct Case {
        int input, facing;
    } cases[] = {{0, 1}, {1, 1}, {-1, -1}, {-1, -1}, {0, -1}, {1, 1}};
    for (const Case& c : cases) {
        a->AutoFlip(c.input);
        EXPECT_EQ(m->FacingDirection(), c.facing) << c.input;
    }
    // The facing is read at once above, but the scale is checked after a frame.
    Frames(1);
    EXPECT_FLOAT_EQ(a->gameObject()->localScale().x, 1) << "flipped twice";
    a->AutoFlip(-1);
    Frames(1);
    EXPECT_FLOAT_EQ(a->gameObject()->localScale().x, -1);
}

TEST_F(ActorCoreTest, MissingPartsGiveAnErrorLineAndAnActorThatDoesNothing) {
    engine::LogCapture log;
    // The JSON stops in the middle of a value, so it cannot be parsed. The empty path in the loop
    // covers the case with no data named.
    WriteData("data/state/Broken.json", "{\"type\": \"StateDataDefine\", \"fields\": {\"BaseData\": {\"HP\": ");
    for (const char* data : {"", "data/state/Broken.json"}) {
        ActorSetup setup;
        setup.data = data;
        Actor* a = Spawn("Slime", setup);
        Frames(1);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(Numbers(a).HP, 0) << data;
        EXPECT_EQ(Numbers(a).vertigoMaxValue, 10) << "the record's defaults";
    }
    ActorSetup noCore;
    noCore.core = false;
    Actor* b = Spawn("Bat", noCore);
    // Movement input would normally lead out of Idle, so staying there shows that an actor without
    // its core does not act on it.
    InputOf(b)->move = {1, 0};
    Frames(2);
    EXPECT_EQ(Current(b), "Idle");
    b->Damage(nullptr, 5, 5);
    int lines = 0;
    for (auto& l : log.lines()) {
        if (l.level != engine::LogLevel::Error) continue;
        // A line counts only if it names both the object and what is missing. Two slimes and one
        // bat make 3, so an error repeated each frame or on the hit would fail the test.
        if (l.text.find("Slime(Clone)/Core") != std::string::npos && l.text.find("defaultStateData") != std::string::npos) ++lines;
        if (l.text.find("Bat(Clone)") != std::string::npos && l.text.find("core") != std::string::npos) ++lines;
    }
    EXPECT_EQ(lines, 3);
}

TEST_F(ActorCoreTest, TheEntriesThatDataWiresAreReachableByName) {
    ActorSetup heroSpec;
    heroSpec.type = "Player";
    auto* hero = Spawn<StateMachine::Player>("Player", heroSpec);
    Frames(1);
    // The cast checks that a player gets its own kind of holder, the one the cache calls below are
    // made on.
    auto* holder = dynamic_cast<Core::PlayerDataHolder*>(hero->DataHolder());
    ASSERT_NE(holder, nullptr);
    hero->ChgState("Attack");
    // The end of the animation takes the attack back to Idle.
    EXPECT_TRUE(engine::CallMethodByName(hero, "OnAnimationEnd"));
    EXPECT_EQ(Current(hero), "Idle");
    EXPECT_TRUE(engine::CallMethodByName(hero->Movement(), "CanMove", engine::Arg::Bool(false)));
    EXPECT_FALSE(hero->Movement()->_canMove);
    // The persistent data is a single shared instance, so the count is compared with its value
    // before the call, not with 1.
    int deaths = GameData::Persistent::PersistManager::instance().gameData.deadCount;
    EXPECT_TRUE(engine::CallMethodByName(hero, "IncreaseDeadCount"));
    EXPECT_EQ(GameData::Persistent::PersistManager::instance().gameData.deadCount, deaths + 1);
    int hooks = 0;
    hero->GetComponent<Combat::DieTrigger>()->OnHappen.AddListener([&] { ++hooks; });
    EXPECT_TRUE(engine::CallMethodByName(hero->GetComponent<Combat::DieTrigger>(), "Trigger"));
    EXPECT_EQ(hooks, 1);
    // Writing through Cache() makes sure there is a run cache for the delayed clear to drop.
    GameData::Cache::PlayCacheManage::Cache().level = 3;
    EXPECT_TRUE(engine::CallMethodByName(holder, "ClearCacheDelay", engine::Arg::Float(0.5f)));
    // 20 frames are about 0.33 s, short of the delay; 40 are about 0.67 s, past it.
    Frames(20);
    EXPECT_TRUE(GameData::Cache::PlayCacheManage::HasCache());
    Frames(20);
    EXPECT_FALSE(GameData::Cache::PlayCacheManage::HasCache()) << "dropped after half a second of game time";
    // The cache is already gone, and the call must still be found and go through.
    EXPECT_TRUE(engine::CallMethodByName(holder, "ClearCache"));
}
