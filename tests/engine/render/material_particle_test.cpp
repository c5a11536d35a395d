/*
 * Checks how a material's kind and values change a texel, when a renderer copies its material, and
 * how a particle emitter fills, caps, freezes and drains. The material rules are read by calling
 * MaterialTexel directly, so nothing has to be drawn. The particle tests take one emitter from
 * Emitter() and move time on with Frames; their expected counts assume 60 frames a second, so 12
 * frames are 0.2 s.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "support/world_fixture.h"

using namespace engine;

class MaterialTest : public testing_support::WorldTest {};

TEST_F(MaterialTest, TexelRulesFollowTheirParameters) {
    Color red{1, 0, 0, 1};
    Material flash(MaterialKind::HurtFlash);
    flash.SetFloat("_Amount", 0.5f);
    // An amount of 0.5 lifts red's green from 0 to 0.5 while alpha stays 1: the flash changes the
    // colour, not the opacity.
    Color f = MaterialTexel(&flash, red, {0.5f, 0.5f}, {0, 0});
    EXPECT_FLOAT_EQ(f.g, 0.5f);
    EXPECT_FLOAT_EQ(f.a, 1);

    // Dissolve and stain: the share of texels kept falls (dissolve) or grows (stain) with the value.
    auto kept = [&](const Material& m) {
        // Samples the centre of each cell in a 16x16 grid and counts those with alpha above 0, so
        // the result lies between 0 and 256.
        int n = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                n += MaterialTexel(&m, red, {(x + 0.5f) / 16, (y + 0.5f) / 16}, {x, y}).a > 0;
        return n;
    };
    Material dissolve(MaterialKind::Dissolve);
    Material stain(MaterialKind::Stain);
    // Both start just outside the range 0 to 256, so the strict comparisons can also pass on the
    // first value, where dissolve keeps 256 and stain may keep 0.
    int lastDissolve = 257, lastStain = -1;
    for (float v : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        dissolve.SetFloat("_Amount", v);
        stain.SetFloat("_Spread", v);
        int d = kept(dissolve), s = kept(stain);
        EXPECT_LT(d, lastDissolve) << v;
        EXPECT_GT(s, lastStain) << v;
        lastDissolve = d;
        lastStain = s;
    }
    EXPECT_EQ(lastDissolve, 0);
    EXPECT_EQ(lastStain, 256);
    dissolve.SetFloat("_Amount", 0);
    EXPECT_EQ(kept(dissolve), 256);
    // _Diff gives each stain its own edge.
    stain.SetFloat("_Spread", 0.5f);
    // The copy shares no values with stain afterwards: both have _Spread 0.5, and only _Diff sets
    // them apart.
    Material other = stain;
    other.SetFloat("_Diff", 3.7f);
    bool differs = false;
    for (int y = 0; y < 16 && !differs; ++y)
        for (int x = 0; x < 16; ++x)
            differs |= MaterialTexel(&stain, red, {(x + 0.5f) / 16, (y + 0.5f) / 16}, {x, y}).a !=
                       MaterialTexel(&other, red, {(x + 0.5f) / 16, (y + 0.5f) / 16}, {x, y}).a;
    EXPECT_TRUE(differs);

    Material grey(MaterialKind::Greyscale);  // _Amount 1 unless set
    Color g = MaterialTexel(&grey, red, {}, {});
    EXPECT_FLOAT_EQ(g.r, g.g);
    // Pure red has only its own channel to give, so the grey equals red's weight in the luma sum,
    // 0.299.
    EXPECT_NEAR(g.r, 0.299f, 1e-5);
}

TEST_F(MaterialTest, AnAssetIsCopiedForTheRendererThatChangesIt) {
    WriteData("materials/Dissolve.json", R"({"kind": "Dissolve", "floats": {"_Amount": 0.25}})");
    auto asset = AssetStore::Load<Material>("materials/Dissolve.json");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->kind, MaterialKind::Dissolve);
    EXPECT_EQ(asset->name, "Dissolve");
    EXPECT_TRUE(asset->isAsset());
    auto* a = World::CreateGameObject("A")->AddComponent<SpriteRenderer>();
    auto* b = World::CreateGameObject("B")->AddComponent<SpriteRenderer>();
    a->setMaterial(asset);
    b->setMaterial(asset);
    // Asking for material() makes the renderer's own copy when it holds an asset. That is why b is
    // read through sharedMaterial below, which shows what it holds without asking for a copy.
    auto own = a->material();
    EXPECT_NE(own, asset);
    EXPECT_EQ(a->material(), own);  // copied once, then kept
    own->SetFloat("_Amount", 0.9f);
    EXPECT_FLOAT_EQ(asset->GetFloat("_Amount"), 0.25f);
    EXPECT_FLOAT_EQ(b->sharedMaterial->GetFloat("_Amount"), 0.25f);
    // A run-time material is used as it is, so it can be put back by identity.
    auto runTime = std::make_shared<Material>(MaterialKind::HurtFlash);
    a->setMaterial(runTime);
    EXPECT_EQ(a->material(), runTime);
    // Setting the property by its registered name must keep the pointer as well, not only the
    // values.
    EXPECT_TRUE(SetPropertyByName(b, "material", Arg::Asset(runTime)));
    EXPECT_EQ(b->GetSharedMaterial(), runTime);
}

class ParticleTest : public testing_support::WorldTest {
protected:
    ParticleSystem* Emitter() {
        auto* p = World::CreateGameObject("Sparks")->AddComponent<ParticleSystem>();
        // A fixed seed makes each run repeat the same particles. With the rate and lifetime below,
        // about 30 x 0.5 = 15 are alive once births and deaths balance.
        p->randomSeed = 5;
        p->emissionRate = 30;
        p->startLifetime = 0.5f;
        p->startSpeed = 2;
        return p;
    }
};

TEST_F(ParticleTest, EmissionLifetimeAndTheCap) {
    ParticleSystem* p = Emitter();
    EXPECT_TRUE(p->isPlaying());
    Frames(12);  // 0.2 s at 30 per second
    EXPECT_NEAR(p->particleCount(), 6, 1);
    Frames(60);  // steady state: about rate x lifetime alive
    EXPECT_NEAR(p->particleCount(), 15, 2);
    // The cap drops below the number alive. The 60 frames that follow last twice the lifetime, so
    // the particles born under the old cap have run out by the check.
    p->maxParticles = 4;
    Frames(60);
    EXPECT_LE(p->particleCount(), 4);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    // 40 frames are about 0.67 s, longer than the 0.5 s lifetime, and a stopped emitter adds no
    // new ones.
    Frames(40);  // the last ones run out
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->isStopped());
}

TEST_F(ParticleTest, PauseFreezesAndLiveParticlesCanBeRewritten) {
    ParticleSystem* p = Emitter();
    // Ten seconds outlast the whole test, so no particle dies of age and the count changes only
    // through the edits below.
    p->startLifetime = 10;
    Frames(10);
    std::vector<Particle> before;
    int n = p->GetParticles(before);
    ASSERT_GT(n, 0);
    p->Pause();
    EXPECT_FALSE(p->isPlaying());
    Frames(10);
    std::vector<Particle> after;
    EXPECT_EQ(p->GetParticles(after), n);
    EXPECT_EQ(after[0].position, before[0].position);
    // A buffer of the emitter's size, as effect code keeps one.
    std::vector<Particle> buffer(static_cast<std::size_t>(p->maxParticles));
    int live = p->GetParticles(buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_EQ(live, n);
    buffer[0].velocity = {};
    buffer[0].position = {1, 2, 0};
    buffer[1].remainingLifetime = 0;  // vanishes at once
    p->SetParticles(buffer.data(), live);
    // Only the entry with no lifetime left is dropped; the edited first one keeps index 0, which
    // the later checks rely on.
    EXPECT_EQ(p->particleCount(), n - 1);
    p->GetParticles(after);
    EXPECT_EQ(after[0].position, (Vec3{1, 2, 0}));
    p->Play();  // resumes
    EXPECT_TRUE(p->isPlaying());
    Frames(1);
    p->GetParticles(after);
    EXPECT_EQ(after[0].position, (Vec3{1, 2, 0}));  // no velocity left
    // The lifetime falls although the position stands still, which proves the emitter is running
    // again.
    EXPECT_LT(after[0].remainingLifetime, buffer[0].remainingLifetime);
}
