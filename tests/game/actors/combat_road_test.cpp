/*
 * Puts trigger, hit, knock-back, sound and breakable-crate components through their work in small
 * scenes built in code. Probe components sit beside the component under test and record what
 * reaches them, while the tests either step frames with bodies overlapping on one spot or hand a
 * collider straight to HandleTouch. Components get at least one frame after being added before
 * they are touched. Timing is counted in frames of 1/60 s, and the table-driven tests rebuild the
 * world for each row so that nothing carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/lifecycle.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/actors/combat/contact_handlers.h"
#include "game/actors/combat/touch_trigger.h"
#include "game/actors/core/movement.h"
#include "game/actors/skills/simple_movers.h"
#include "game/presentation/audio/audio_manager.h"

using namespace engine;
using Combat::DamageHandler;
using Combat::KnockBackReciver;
using GameData::Cache::PlayCacheManage;

namespace {

// Takes hits and keeps them.
class DamageProbe : public Component, public Combat::IDamage {
public:
    // One record per Damage call. The attacker pointer may be null, which is what a handler
    // without damageFrom passes on.
    struct Hit {
        AbstractrActor* from;
        int damage, vertigo;
    };
    std::vector<Hit> hits;
    void Damage(AbstractrActor* from, int damage, int vertigo) override { hits.push_back({from, damage, vertigo}); }
};
MIMIC_REGISTER(DamageProbe) {}

// Counts what its trigger reports.
class ReportProbe : public Component {
public:
    // detected and times grow together, so times[i] is the moment detected[i] was reported. Exits
    // carry no time.
    std::vector<Collider2D*> detected, exited;
    std::vector<double> times;
    // Subscribing waits for Start, so the trigger has to be on the object by the first frame. The
    // lookup asks for TouchTrigger and is also relied on to find StayTrigger and StaySyncTrigger.
    // The result is used without a null check, so the probe belongs only on an object that has
    // such a trigger.
    void Start() override {
        auto* t = GetComponent<TouchTrigger>();
        t->OnDetectedCollider2D.AddListener([this](Collider2D* c) {
            detected.push_back(c);
            times.push_back(Time::time());
        });
        t->OnExitCollider2D.AddListener([this](Collider2D* c) { exited.push_back(c); });
    }
};
MIMIC_REGISTER(ReportProbe) {}

// Disables the touched collider on its first trigger contact.
class DisableOnTouch : public Component {
public:
    int touches = 0;
    // The two triggers that carry this component overlap each other as well as the wall. The name
    // check keeps them from switching each other off, so the count is about the wall alone.
    void OnTriggerEnter2D(Collider2D* other) override {
        if (other->gameObject()->name() != "Wall") return;
        ++touches;
        // Switched off inside the callback on purpose, while the other trigger's contact with the
        // same wall may still be waiting for delivery.
        other->setEnabled(false);
    }
};
MIMIC_REGISTER(DisableOnTouch) {}

class CombatRoadTest : public testing_support::ActorTest {
protected:
    // Bodies are kinematic unless asked otherwise, so several can share one spot without falling
    // or being pushed apart. The layer is a plain index here, not a mask.
    GameObject* Body(const std::string& name, Vec3 at, int layer, bool trigger, bool kinematic = true) {
        GameObject* o = World::CreateGameObject(name);
        o->setPosition(at);
        o->setLayer(layer);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->bodyType = kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
        auto* box = o->AddComponent<BoxCollider2D>();
        box->isTrigger = trigger;
        return o;
    }
    // The mask has one bit per layer: 1 << 7 accepts layer 7 and leaves out layer 6. The trigger's
    // own object stays on layer 0, and the mask is in place before any frame runs.
    template <class T> T* TriggerAt(Vec3 at, int mask) {
        GameObject* o = Body("Trigger", at, 0, true);
        auto* t = o->AddComponent<T>();
        t->targetLayer = mask;
        return t;
    }
};

// Both bodies overlap the trigger and differ only in layer. Destroying them must yield a single
// exit, which shows that the filter covers leaving too and that a destroyed collider counts as
// having left.
TEST_F(CombatRoadTest, TouchTriggerReportsOnlyItsLayers) {
    auto* trigger = TriggerAt<TouchTrigger>({0, 0, 0}, 1 << 7);
    auto* probe = trigger->gameObject()->AddComponent<ReportProbe>();
    GameObject* wrong = Body("Wrong", {0, 0, 0}, 6, false);
    GameObject* right = Body("Right", {0, 0, 0}, 7, false);
    Frames(3);
    ASSERT_EQ(probe->detected.size(), 1u);
    EXPECT_EQ(probe->detected[0]->gameObject(), right);
    Destroy(wrong);
    Destroy(right);
    Frames(2);
    ASSERT_EQ(probe->exited.size(), 1u);
}

// A collider is reported on arrival and again about a second later, counted from its own last
// report and not from a clock shared by the trigger.
TEST_F(CombatRoadTest, StayTriggerReportsEachColliderOnItsOwnClock) {
    auto* trigger = TriggerAt<Interactor::StayTrigger>({0, 0, 0}, 1 << 7);
    auto* probe = trigger->gameObject()->AddComponent<ReportProbe>();
    GameObject* first = Body("First", {0, 0, 0}, 7, false);
    Frames(3);
    ASSERT_EQ(probe->detected.size(), 1u) << "the first stay report";
    const double firstAt = probe->times[0];
    Frames(50);  // 0.83 s
    EXPECT_EQ(probe->detected.size(), 1u);
    GameObject* second = Body("Second", {0, 0, 0}, 7, false);
    Frames(3);
    ASSERT_EQ(probe->detected.size(), 2u) << "a second collider is reported at once";
    EXPECT_EQ(probe->detected[1]->gameObject(), second);
    // By now 3 + 50 + 3 + 20 = 76 frames have run, about 1.27 s. First is past its second, while
    // Second has been inside for under half a second, so the third report can only be First's.
    Frames(20);
    ASSERT_EQ(probe->detected.size(), 3u);
    EXPECT_EQ(probe->detected[2]->gameObject(), first);
    EXPECT_GT(probe->times[2] - firstAt, 1.0);
    // The slack of 0.05 s is three frames.
    EXPECT_LT(probe->times[2] - firstAt, 1.05);
    // Leaving and coming back reports at once, with no exit event.
    first->setPosition({5, 0, 0});
    // The physics step has to see First outside before it returns; moving it away and back between
    // two frames would go unnoticed.
    Frames(2);
    first->setPosition({0, 0, 0});
    // Taken before any frame runs with First back inside. Second is not due again within the next
    // three frames, so the one extra report belongs to First.
    const std::size_t before = probe->detected.size();
    Frames(3);
    EXPECT_EQ(probe->detected.size(), before + 1);
    EXPECT_TRUE(probe->exited.empty());
}

// Here the clock belongs to the trigger: one pass a second reports everything inside. 30 + 45 = 75
// frames cover the pass at 1 s, which reports A and B. Late arrives after it and is still
// unreported at 105 frames. The pass at 2 s falls before frame 145 and reports all three, giving 2
// + 3 = 5.
TEST_F(CombatRoadTest, StaySyncTriggerReportsEveryoneInOnePass) {
    auto* trigger = TriggerAt<Interactor::StaySyncTrigger>({0, 0, 0}, 1 << 7);
    auto* probe = trigger->gameObject()->AddComponent<ReportProbe>();
    Frames(30);
    EXPECT_TRUE(probe->detected.empty()) << "a pass with nothing inside fires nothing";
    GameObject* a = Body("A", {0, 0, 0}, 7, false);
    GameObject* b = Body("B", {0, 0, 0}, 7, false);
    Frames(45);  // the pass at 1 s
    ASSERT_EQ(probe->detected.size(), 2u);
    // Exact equality is intended: both reports come from the same frame and read the same clock
    // value.
    EXPECT_EQ(probe->times[0], probe->times[1]);
    GameObject* late = Body("Late", {0, 0, 0}, 7, false);
    Frames(30);
    EXPECT_EQ(probe->detected.size(), 2u) << "an arrival after a pass waits for the next";
    Frames(40);
    EXPECT_EQ(probe->detected.size(), 5u);
    (void)a;
    (void)b;
    (void)late;
}

// Guards the repeating pass against two failures: stopping for good once the object was switched
// off, and running twice after it is switched on again.
TEST_F(CombatRoadTest, StaySyncTriggerResumesItsPassWhenItsObjectIsBackOn) {
    auto* trigger = TriggerAt<Interactor::StaySyncTrigger>({0, 0, 0}, 1 << 7);
    auto* probe = trigger->gameObject()->AddComponent<ReportProbe>();
    GameObject* inside = Body("Inside", {0, 0, 0}, 7, false);
    Frames(70);
    const std::size_t before = probe->detected.size();
    ASSERT_GE(before, 1u);
    trigger->gameObject()->SetActive(false);
    Frames(120);
    EXPECT_EQ(probe->detected.size(), before) << "no pass while off";
    trigger->gameObject()->SetActive(true);
    // 130 frames are about 2.17 s, room for two passes, or three if one runs right on switching
    // on. Two passes running side by side would add at least four reports and break the upper
    // limit.
    Frames(130);
    EXPECT_GE(probe->detected.size(), before + 2) << "the pass repeats again, once a second";
    EXPECT_LE(probe->detected.size(), before + 3) << "one pass, not two";
    (void)inside;
}

// Rates of 100 and 0 take the chance out of the rolls. With criticalDamage at 30 a critical deals
// 130 percent, cut down to a whole number: 10 gives 13, 3 gives 3.9 and so 3, and 10 + 2 from the
// cache gives 15.6 and so 15. For the hero the roll overrules isCriticalHit; for a plain handler
// without an attacker the flag alone decides.
TEST_F(CombatRoadTest, DamageNumbersWithCriticalsAndLifeSteal) {
    struct Case {
        const char* name;
        bool heroAttacker;
        bool calc;
        int damage, cacheDamage, criticalRate, recoverRate;
        bool editorCritical;
        int dealt;
        int healed;
    };
    const Case cases[] = {
        {"hero critical", true, false, 10, 0, 100, 0, false, 13, 0},
        {"hero critical truncates", true, false, 3, 0, 100, 0, false, 3, 0},
        {"hero no critical", true, false, 10, 0, 0, 0, true, 10, 0},
        {"hero life steal", true, false, 10, 0, 0, 100, false, 10, 1},
        {"monster contact never rolls", false, false, 10, 0, 100, 100, false, 10, 0},
        {"monster contact editor critical", false, false, 10, 0, 0, 0, true, 13, 0},
        {"cache handler critical", false, true, 10, 2, 100, 0, false, 15, 0},
        {"cache handler plain", false, true, 10, 2, 0, 0, false, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh world and cache, or the previous row's hero, rates and bonus
        // would leak into it.
        Loop::ResetWorld();
        World::CreateScene("Test");
        PlayCacheManage::ResetForTests();
        auto& cache = PlayCacheManage::Cache();
        cache.damage = c.cacheDamage;
        cache.criticalRate = c.criticalRate;
        cache.criticalDamage = 30;
        cache.recoverHpRate = c.recoverRate;
        cache.hp = 20;
        auto* hero = Spawn("Hero", {}, {-3, 0, 0});
        hero->gameObject()->setTag("Player");
        Frames(1);
        // Set after the hero's first frame, so that the healing check counts from a known 10. Life
        // steal gives back 1 per hit of 10, which makes 12 after two hits.
        Numbers(hero).HP = 10;
        GameObject* target = World::CreateGameObject("Target");
        auto* probe = target->AddComponent<DamageProbe>();
        auto* hit = target->AddComponent<BoxCollider2D>();
        GameObject* shot = World::CreateGameObject("Shot");
        shot->AddComponent<TouchTrigger>();
        DamageHandler* handler = c.calc ? shot->AddComponent<CalcPlayCacheDamgeHandler>() : shot->AddComponent<DamageHandler>();
        handler->damage = c.damage;
        handler->isCriticalHit = c.editorCritical;
        if (c.heroAttacker) handler->damageFrom.reset(hero);
        Frames(1);
        // Two hits catch a critical that is written back into the field: 13 would become 16 on the
        // second.
        for (int i = 0; i < 2; ++i) handler->HandleTouch(hit);
        ASSERT_EQ(probe->hits.size(), 2u);
        for (auto& h : probe->hits) EXPECT_EQ(h.damage, c.dealt);
        EXPECT_EQ(Numbers(hero).HP, 10 + 2 * c.healed);
        EXPECT_EQ(handler->damage, c.damage + (c.calc ? c.cacheDamage : 0)) << "a hit leaves the field as it is";
    }
}

// The cache rows above have no attacker and gain the bonus. Here damageFrom is the hero and the
// value already includes it, so 12 must stay 12; adding it again would give 14.
TEST_F(CombatRoadTest, HeroSkillCopyTakesTheCacheBonusOnce) {
    PlayCacheManage::Cache().damage = 2;
    PlayCacheManage::Cache().criticalRate = 0;
    auto* hero = Spawn("Hero");
    hero->gameObject()->setTag("Player");
    GameObject* shot = World::CreateGameObject("Shot");
    auto* handler = shot->AddComponent<CalcPlayCacheDamgeHandler>();
    handler->damage = 10 + 2;  // as the spawn leaves it
    handler->damageFrom.reset(hero);
    Frames(2);
    EXPECT_EQ(handler->damage, 12);
}

// The hit looks for a damage receiver on the collider's object, then on its parent. The loose
// collider has neither, so touching it is quietly skipped.
TEST_F(CombatRoadTest, DamageFallsBackToTheParentAndSkipsWithoutTarget) {
    GameObject* actor = World::CreateGameObject("Actor");
    auto* probe = actor->AddComponent<DamageProbe>();
    GameObject* child = World::CreateGameObject("Part");
    child->SetParent(actor);
    auto* childCollider = child->AddComponent<BoxCollider2D>();
    auto* loose = World::CreateGameObject("Loose")->AddComponent<BoxCollider2D>();
    GameObject* shot = World::CreateGameObject("Shot");
    shot->AddComponent<TouchTrigger>();
    auto* handler = shot->AddComponent<DamageHandler>();
    handler->vertigoValue = 4;
    Frames(1);
    handler->HandleTouch(childCollider);
    handler->HandleTouch(loose);
    ASSERT_EQ(probe->hits.size(), 1u);
    EXPECT_EQ(probe->hits[0].vertigo, 4);
    EXPECT_EQ(probe->hits[0].from, nullptr);
}

// The push points from the source to the receiver, scaled by the power: from (-1, 0) to the origin
// with power 3 gives (3, 0). A source on the same spot has no direction, so the velocity is zero,
// yet movement is still locked for the duration. A duration of zero or less sets the velocity
// without locking.
TEST_F(CombatRoadTest, KnockBackLocksMovementForItsDuration) {
    struct Case {
        const char* name;
        Vec3 source;
        float duration;
        Vec2 velocity;
        bool locks;
    };
    const Case cases[] = {
        {"pushed right", {-1, 0, 0}, 0.1f, {3, 0}, true},
        {"source on the receiver", {0, 0, 0}, 0.1f, {0, 0}, true},
        {"no duration: impulse only", {0, -1, 0}, 0, {0, 3}, false},
        {"negative duration: impulse only", {0, -1, 0}, -1, {0, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop::ResetWorld();
        World::CreateScene("Test");
        auto* slime = Spawn("Slime");
        auto* receiver = slime->gameObject()->AddComponent<KnockBackReciver>();
        Frames(1);
        EXPECT_EQ(receiver->GetPushVelocity(), (Vec2{0, 0}));
        receiver->PushMe(c.source, 3, c.duration);
        EXPECT_NEAR(receiver->GetPushVelocity().x, c.velocity.x, 1e-5);
        EXPECT_NEAR(receiver->GetPushVelocity().y, c.velocity.y, 1e-5);
        EXPECT_EQ(slime->Movement()->_canMove, !c.locks);
        // Ten frames are about 0.17 s, past the longest duration of 0.1 s.
        Frames(10);
        EXPECT_TRUE(slime->Movement()->_canMove) << "unlocked once the push is over";
        EXPECT_FALSE(receiver->_isPusing);
        // A velocity other than zero does not mean a push is running; _isPusing tells that.
        EXPECT_NEAR(receiver->GetPushVelocity().x, c.velocity.x, 1e-5) << "the last push is kept";
    }
}

// Unlike damage, a push has no fallback to the parent: the HitBox child finds no receiver of its
// own, so the slime stays unpushed until its own collider is touched.
TEST_F(CombatRoadTest, KnockBackHandlerPushesOnlyTheTouchedObject) {
    auto* slime = Spawn("Slime", {}, {1, 0, 0});
    auto* receiver = slime->gameObject()->AddComponent<KnockBackReciver>();
    GameObject* shot = World::CreateGameObject("Shot");
    shot->AddComponent<TouchTrigger>();
    auto* push = shot->AddComponent<Combat::KnockBackHandler>();
    push->power = 2;
    push->duration = 0.2f;
    Frames(1);
    push->HandleTouch(slime->gameObject()->Find("HitBox")->GetComponent<Collider2D>());
    EXPECT_EQ(receiver->GetPushVelocity(), (Vec2{0, 0})) << "a child collider pushes nothing";
    push->HandleTouch(slime->GetComponent<Collider2D>());
    EXPECT_NEAR(receiver->GetPushVelocity().x, 2, 1e-5);
}

// Entries are tried in order against the target's layer, so the narrow mask has to come before ~0,
// which matches every layer. hitMeetAudioClip is the fallback for a list in which nothing matches;
// with an empty list it is not played either.
TEST_F(CombatRoadTest, AudioHandlerPlaysTheFirstMatchingEntry) {
    auto* audio = World::CreateGameObject("Audio")->AddComponent<AudioManager>();
    GameObject* shot = World::CreateGameObject("Shot");
    shot->AddComponent<TouchTrigger>();
    auto* sound = shot->AddComponent<Combat::AudioHandler>();
    auto meet = AudioClip::Create("meet", 10), enemy = AudioClip::Create("enemy", 10), wide = AudioClip::Create("wide", 10);
    sound->hitMeetAudioClip = meet;
    GameObject* target = Body("Target", {}, 7, false);
    Frames(1);
    sound->HandleTouch(target->GetComponent<Collider2D>());
    EXPECT_EQ(audio->skillSource->clip, nullptr) << "no entries: silent";
    sound->audioClips = {{1 << 7, enemy}, {~0, wide}};
    sound->HandleTouch(target->GetComponent<Collider2D>());
    EXPECT_EQ(audio->skillSource->clip, enemy);
    target->setLayer(6);
    sound->HandleTouch(target->GetComponent<Collider2D>());
    EXPECT_EQ(audio->skillSource->clip, wide);
    sound->audioClips = {{1 << 7, enemy}};
    sound->HandleTouch(target->GetComponent<Collider2D>());
    EXPECT_EQ(audio->skillSource->clip, meet);
}

TEST_F(CombatRoadTest, EngineDropsContactsOfAColliderDisabledMidDispatch) {
    GameObject* wall = Body("Wall", {0, 0, 0}, 11, false);
    GameObject* a = Body("A", {0, 0, 0}, 8, true);
    GameObject* b = Body("B", {0, 0, 0}, 8, true);
    auto* first = a->AddComponent<DisableOnTouch>();
    auto* second = b->AddComponent<DisableOnTouch>();
    Frames(2);
    // Which trigger is served first is left open, so only the sum is checked.
    EXPECT_EQ(first->touches + second->touches, 1) << "the second contact of the disabled wall is dropped";
    (void)wall;
}

// Only a touch tagged "Skill" breaks the crate. The percentage decides whether it scatters its
// objects, not whether it breaks, as the row with 0 shows.
TEST_F(CombatRoadTest, HitBoomBreaksOnceAndScattersByItsPercent) {
    WriteData("templates/Coin.json", R"({"root": {"id": 1, "name": "Coin", "components": [{"type": "Rigidbody2D"},
        {"type": "SingleMoveSeconds"}]}})");
    struct Case {
        const char* tag;
        int percent;
        bool breaks;
        bool scatters;
    };
    for (const Case& c : {Case{"Skill", 100, true, true}, Case{"Skill", 0, true, false}, Case{"Untagged", 100, false, false}}) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.percent));
        Loop::ResetWorld();
        World::CreateScene("Test");
        GameObject* crate = Body("Crate", {0, 0, 0}, 11, false);
        crate->AddComponent<SpriteRenderer>();
        auto* gen = crate->AddComponent<Basic::RandomGenerator>();
        gen->objs = {AssetStore::Load<Template>("templates/Coin.json")};
        // Equal limits fix the number of coins at two, so they can be counted exactly.
        gen->minCount = gen->maxCount = 2;
        auto* boom = crate->AddComponent<HitBoom>();
        boom->showPrefabPercent = c.percent;
        boom->delayDestroySeconds = 0.5f;
        int fired = 0;
        boom->trigger.AddListener([&] { ++fired; });
        // Made before the crate's first frame, by the end of which it is hidden; breaking shows it
        // again.
        GameObject* effect = World::CreateGameObject("HitEffect");
        effect->SetParent(crate);
        Frames(1);
        EXPECT_FALSE(effect->activeSelf());
        // Two shots in the same physics step.
        for (const char* name : {"Shot1", "Shot2"}) Body(name, {0, 0, 0}, 8, true)->setTag(c.tag);
        Frames(2);
        // Both shots touch the crate, but the event must fire once, since a second break would
        // scatter the coins twice.
        EXPECT_EQ(fired, c.breaks ? 1 : 0);
        EXPECT_EQ(boom->broken(), c.breaks);
        EXPECT_EQ(effect->activeSelf(), c.breaks);
        EXPECT_EQ(GameObject::FindObjectsOfType<Basic::Behavior::SingleMoveSeconds>().size(), c.scatters ? 2u : 0u);
        // The delay of 0.5 s is 30 frames, so after 40 more a broken crate is gone and an unbroken
        // one still stands.
        Frames(40);
        EXPECT_EQ(GameObject::FindByName("Crate") == nullptr, c.breaks);
    }
}

}  // namespace
