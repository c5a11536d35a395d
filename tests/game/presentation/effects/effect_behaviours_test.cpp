/*
 * Drives the dissolve, arrival, blood stain, particle and material-swap components through
 * simulated frames and compares what they show with values worked out from speed × time. The first
 * fixture writes two small materials and loads the dissolve one as a shared asset, so the tests
 * can tell a sprite's own material from the one an effect puts on it. The arrival fixture adds a
 * hero and a stored destination name on top of that. Frame counts assume 60 frames a second, and
 * most waits stop just short of or just past a limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/particle_system.h"
#include "game/actors/player.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/effects/effect_behaviours.h"
#include "../../actors/actor_fixture.h"

using engine::Material;
using engine::SpriteRenderer;

class EffectBehavioursTest : public testing_support::ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        WriteData("materials/Dissolve.json", R"({"kind": "Dissolve", "floats": {"_Amount": 0}})");
        WriteData("materials/Stain.json", R"({"kind": "Stain", "floats": {"_Spread": 0}})");
        dissolveAsset_ = engine::AssetStore::Load<Material>("materials/Dissolve.json");
        ASSERT_TRUE(dissolveAsset_ && dissolveAsset_->isAsset());
    }
    // A sprite with its own plain material and a dissolve on the shared asset.
    DissolveEffect* Dissolver(float speed, engine::GameObject* on = nullptr) {
        // A passed object is used as it is: no renderer or material is added, only the effect.
        if (!on) {
            on = engine::World::CreateGameObject("Sprite");
            on->AddComponent<SpriteRenderer>()->setMaterial(std::make_shared<Material>());
        }
        auto* d = on->AddComponent<DissolveEffect>();
        d->speed = speed;
        d->effectMaterial = dissolveAsset_;
        return d;
    }
    // Reads through the renderer, so it returns the value of whichever material the sprite is
    // showing at that moment.
    static float Shown(DissolveEffect* d) { return d->sr->sharedMaterial->GetFloat("_Amount"); }
    std::shared_ptr<Material> dissolveAsset_;
};

TEST_F(EffectBehavioursTest, ADissolveRisesOnItsOwnCopyAndEndsAtExactlyOne) {
    DissolveEffect* d = Dissolver(2);
    DissolveEffect* other = Dissolver(2);
    // Taken before StartEffect, because this pointer is the reference both for the swap and for
    // the return to the old material.
    const auto own = d->sr->GetSharedMaterial();
    d->StartEffect();
    Frames(15);  // 0.25 s
    EXPECT_TRUE(d->isDissolving);
    // 15 frames / 60 × speed 2 = 0.5. The tolerance is a little more than one frame's step of 2/60
    // = 0.033.
    EXPECT_NEAR(d->amount, 0.5f, 0.05f);
    EXPECT_NEAR(Shown(d), d->amount, 1e-6f);
    EXPECT_EQ(dissolveAsset_->GetFloat("_Amount"), 0) << "the shared asset is never changed";
    EXPECT_EQ(other->sr->GetSharedMaterial(), other->oldMaterial) << "another sprite does not dissolve";
    // 35 frames in all would give 35/60 × 2 = 1.17, so the exact comparison with 1 below checks
    // that the rise is capped.
    Frames(20);
    EXPECT_FALSE(d->isDissolving);
    EXPECT_EQ(d->amount, 1.0f);
    EXPECT_NE(d->sr->GetSharedMaterial(), own) << "the effect material stays while dissolved";

    d->StopEffect();
    // 40/60 × 2 = 1.33 is more than the full way down from 1, so the fall has ended and the old
    // material must be back.
    Frames(40);
    EXPECT_LE(d->amount, 0.0f);
    EXPECT_EQ(d->sr->GetSharedMaterial(), own) << "back to its own material";
}

TEST_F(EffectBehavioursTest, StopAndStartInterruptEachOther) {
    DissolveEffect* d = Dissolver(1);
    d->StartEffect();
    Frames(18);  // 0.3 s up
    d->StopEffect();
    // One frame at speed 1 takes off 1/60, so the amount should be near 0.28. A fall that started
    // from 1 or jumped to 0 would miss the range of 0.2 to 0.3.
    Frames(1);
    EXPECT_FALSE(d->isDissolving);
    EXPECT_LT(d->amount, 0.3f) << "down from where the rise was";
    EXPECT_GT(d->amount, 0.2f);

    d->StartEffect();  // during the fall
    // 1.5 s is longer than a whole rise from 0 at speed 1. If the interrupted fall were still
    // running, the two would cancel out and the amount would not reach 1.
    Frames(90);
    EXPECT_EQ(d->amount, 1.0f) << "the fall no longer pulls against the rise";
    EXPECT_NE(d->sr->GetSharedMaterial(), d->oldMaterial);
}

TEST_F(EffectBehavioursTest, NoSpeedJumpsToTheEndValue) {
    // With speed 0 a step of speed × time would never move the amount, so this case needs the end
    // value to be set directly in both directions.
    DissolveEffect* d = Dissolver(0);
    d->StartEffect();
    Frames(2);
    EXPECT_EQ(d->amount, 1.0f);
    d->StopEffect();
    Frames(2);
    EXPECT_EQ(d->amount, 0.0f);
    EXPECT_EQ(d->sr->GetSharedMaterial(), d->oldMaterial);
}

class ArrivalTest : public EffectBehavioursTest {
protected:
    StateMachine::Player* Hero() {
        auto* hero = Spawn<StateMachine::Player>("Hero", {.type = "Player"});
        hero->gameObject()->setTag("Player");
        Dissolver(1, hero->gameObject());
        return hero;
    }
    void Arrive(const std::string& toPosName) {
        // The destination name is stored before the component is created, so it is already there
        // at the component's first callback.
        GameData::Persistent::PersistManager::instance().gameData.toPosName = toPosName;
        engine::World::CreateGameObject("Arrival")->AddComponent<TeleportFinishEffect>();
    }
};

TEST_F(ArrivalTest, ANewGameOrInitArrivalHoldsTheHeroThreeSecondsAndANamedSpawnPointDoesNot) {
    struct Case {
        const char* toPosName;
        bool plays;
    } cases[] = {{"", true}, {"Init", true}, {"Door", false}};
    for (const Case& c : cases) {
        // Clears the hero and arrival object of the previous case. The destination name lives in a
        // singleton and is replaced by Arrive in each case.
        engine::Loop::ResetWorld();
        auto* hero = Hero();
        Arrive(c.toPosName);
        // The input stays held for the whole case: it makes the hero run when nothing plays, and
        // shows that the hold ignores it when the arrival does play.
        InputOf(hero)->move = {1, 0};
        Frames(12);  // 0.2 s
        EXPECT_EQ(Current(hero), c.plays ? "Wait" : "Run") << c.toPosName;
        if (!c.plays) continue;
        auto* d = hero->GetComponent<DissolveEffect>();
        // Sampled at 0.2 s, well inside the hold, so a later move by the held input would show up
        // against it.
        const float x = hero->gameObject()->position().x;
        // 12 + 48 = 60 frames. At speed 1 the amount would be near 1 by now, and the bound of 0.8
        // leaves 0.2 s for a late start.
        Frames(48);  // 1.0 s
        EXPECT_GT(d->amount, 0.8f) << "dissolving during the first second";
        Frames(60);  // 2.0 s
        EXPECT_LT(d->amount, 0.2f) << "back with the arrival flash";
        Frames(60);  // 3.0 s
        EXPECT_EQ(Current(hero), "Wait");
        EXPECT_NEAR(hero->gameObject()->position().x, x, 1e-4f) << "held whatever the input";
        // Frame 180 was still held, and frame 192 is 3.2 s, so the release has to fall between the
        // two.
        Frames(12);
        EXPECT_NE(Current(hero), "Wait") << "free after 3 s";
    }
}

TEST_F(ArrivalTest, AHeroThatDiesOrGoesDuringTheHoldIsNotRevived) {
    auto* hero = Hero();
    Arrive("");
    Frames(30);
    ASSERT_EQ(Current(hero), "Wait");
    hero->ChgState("Die");
    // 230 frames in all is about 3.8 s, past the end of the 3 s hold. Its release must not
    // overwrite the Die state.
    Frames(200);
    EXPECT_EQ(Current(hero), "Die");

    engine::Loop::ResetWorld();
    hero = Hero();
    Arrive("");
    Frames(30);
    // Opened after the second setup, so only lines written from the hero's removal onward are
    // judged. The hold outlives the hero and must end without an error.
    engine::LogCapture log;
    engine::Destroy(hero->gameObject());
    Frames(200);
    for (auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(EffectBehavioursTest, ABloodStainSpreadsThenFadesAndGoes) {
    struct Case {
        float spreadSpeed;
        // The frames needed to reach a spread of 1: 1 / 0.5 = 2 s = 120 frames, while speed 0 gets
        // there in a single frame.
        int spreadFrames;
    } cases[] = {{0.5f, 120}, {0.0f, 1}};
    for (const Case& c : cases) {
        engine::GameObject* stain = engine::World::CreateGameObject("Stain");
        stain->AddComponent<SpriteRenderer>()->setMaterial(engine::AssetStore::Load<Material>("materials/Stain.json"));
        auto* blood = stain->AddComponent<SpreadBloodController>();
        blood->spreadSpeed = c.spreadSpeed;
        // The Ref turns false once the stain is destroyed, so the final check needs no access
        // through the raw pointer.
        engine::Ref<engine::GameObject> alive(stain);
        // For the slow case this is 119 frames, a spread of about 0.99. For speed 0 it asks for
        // zero frames, so the check in between is skipped.
        Frames(c.spreadFrames - 1);
        if (c.spreadFrames > 1) {
            EXPECT_LT(blood->_material->GetFloat("_Spread"), 1.0f);
        }
        Frames(2);
        EXPECT_EQ(blood->_material->GetFloat("_Spread"), 1.0f) << c.spreadSpeed;
        Frames(600);  // 10 s of the fade
        ASSERT_TRUE(alive);
        const float alpha = stain->GetComponent<SpriteRenderer>()->color.a;
        EXPECT_GT(alpha, 0.0f);
        EXPECT_LT(alpha, 1.0f) << "fading";
        // About 20.2 s after the spread ended: the stain was half-faded at 10 s and must be gone
        // by now.
        Frames(610);
        EXPECT_FALSE(alive) << "removed when the fade ends";
    }
}

TEST_F(EffectBehavioursTest, ParticlesNearTheHeroVanishAndTheOthersStepTowardIt) {
    engine::GameObject* hero = engine::World::CreateGameObject("Hero");
    hero->setTag("Player");
    hero->setPosition({2, 0, 0});
    engine::GameObject* holder = engine::World::CreateGameObject("Effect");
    engine::GameObject* emitter = engine::World::CreateGameObject("Emitter", holder);
    auto* system = emitter->AddComponent<engine::ParticleSystem>();
    system->maxParticles = 4;
    // No emission, so the count read back reflects only the two particles put in by hand.
    system->emissionRate = 0;
    system->Play();
    // The emitter is inactive while ParticleMove is added, so its speed and freeze time are set
    // before it first runs on an active object.
    emitter->SetActive(false);
    auto* move = emitter->AddComponent<ParticleMove>();
    move->moveSpeed = 5;
    move->startFreezeTime = 100;  // no freeze within the test
    emitter->SetActive(true);
    Frames(1);
    // This one is 0.05 from the hero at x = 2, the other a full 2 away. Both start with a
    // velocity, so the zero checked later must come from ParticleMove.
    engine::Particle near{{1.95f, 0, 0}, {1, 1, 0}, 5};
    engine::Particle far{{0, 0, 0}, {1, 1, 0}, 5};
    engine::Particle both[] = {near, far};
    system->SetParticles(both, 2);
    // One step of 0.02 s × speed 5 = 0.1, which covers the near particle's 0.05 and takes the far
    // one from 0 to 0.1.
    engine::Loop::RunFrames(1, 0.02f);
    engine::Particle out[4];
    const int count = system->GetParticles(out, 4);
    ASSERT_GE(count, 1);
    // Takes the last particle, so the position check still looks at the far one if the near one
    // was wrongly kept.
    const engine::Particle& stepped = out[count - 1];
    EXPECT_NEAR(stepped.position.x, 0.1f, 1e-3f) << "at most speed × step";
    EXPECT_EQ(stepped.velocity.x, 0);
    EXPECT_EQ(count, 1) << "the near one vanished";
}

TEST_F(EffectBehavioursTest, TheFirstTargetToLeaveRestoresTheMaterial) {
    engine::GameObject* pad = engine::World::CreateGameObject("Pad");
    auto own = std::make_shared<Material>();
    pad->AddComponent<SpriteRenderer>()->setMaterial(own);
    auto* change = pad->AddComponent<ChangeMaterial>();
    // The mask has one bit per layer: 1 << 3 accepts layer 3 and leaves out C on layer 4.
    change->targetLayer = engine::LayerMask(1 << 3);
    change->newMaterial = dissolveAsset_;
    auto body = [](const char* name, int layer) {
        engine::GameObject* o = engine::World::CreateGameObject(name);
        o->setLayer(layer);
        return o->AddComponent<engine::BoxCollider2D>();
    };
    auto* a = body("A", 3);
    auto* b = body("B", 3);
    auto* other = body("C", 4);
    // The trigger handlers are called directly, so no physics step or overlap decides who enters
    // and in which order.
    change->OnTriggerEnter2D(other);
    EXPECT_EQ(change->sr->GetSharedMaterial(), own);
    change->OnTriggerEnter2D(a);
    change->OnTriggerEnter2D(b);
    EXPECT_EQ(change->sr->GetSharedMaterial(), dissolveAsset_);
    change->OnTriggerExit2D(a);
    EXPECT_EQ(change->sr->GetSharedMaterial(), own) << "not counted: B is still inside";
}
