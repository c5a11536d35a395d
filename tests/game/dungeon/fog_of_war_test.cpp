/*
 * Tests the fog texture laid over the generated map: its size and place, the holes cut into it,
 * and the periodic cut around the hero. Holes are measured by counting texels with zero alpha, so
 * the expected numbers are exact. Some tests set the centre and call CutHole directly; the period
 * test lets frames pass and moves the hero instead.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/dungeon/generator/fog_of_war.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

class FogOfWarTest : public testing_support::WorldTest {
protected:
    FogOfWar* MakeFog(int box, int ppu, int radius) {
        auto* gen = World::CreateGameObject("Generators")->AddComponent<BFSMapGenerator>();
        gen->_boxSize = box;
        GameObject* o = World::CreateGameObject("Fog");
        o->SetActive(false);
        o->AddComponent<SpriteRenderer>();
        auto* fog = o->AddComponent<FogOfWar>();
        // Every call makes its own generator and links it by hand, so a fog built later in the
        // same test does not depend on an earlier box size.
        fog->bfsMapGenerator.reset(gen);
        fog->pixelPerUnit = ppu;
        fog->clearRadius = radius;
        o->SetActive(true);
        Frames(1);
        return fog;
    }
    static int Cleared(const FogOfWar* fog) {
        int n = 0;
        const auto& px = fog->_texture->rgba();
        // Texels are four bytes in RGBA order, so alpha sits at index 3 and then at every fourth
        // byte.
        for (std::size_t i = 3; i < px.size(); i += 4) n += px[i] == 0;
        return n;
    }
};

TEST_F(FogOfWarTest, TextureCoversTheBoxAndStandsAtItsCentre) {
    struct Case {
        int box, ppu;
        int side;
        float at;
    };
    // The side is box times texels per unit, 101 * 4 = 404. The centre is half the box in whole
    // units, so 101 gives 50 and not 50.5.
    for (const Case& c : {Case{100, 4, 400, 50}, Case{101, 4, 404, 50}, Case{64, 4, 256, 32}}) {
        FogOfWar* fog = MakeFog(c.box, c.ppu, 3);
        EXPECT_EQ(fog->_texture->width(), c.side);
        EXPECT_EQ(fog->_texture->height(), c.side);
        EXPECT_EQ(fog->gameObject()->position(), (Vec3{c.at, c.at, 0}));
        EXPECT_EQ(Cleared(fog), 0);
        EXPECT_EQ(fog->_spriteRenderer->GetSprite()->texture.get(), fog->_texture.get());
    }
}

TEST_F(FogOfWarTest, HoleSizesAndClipping) {
    struct Case {
        Vec2 center;
        int radius;
        int cleared;
    };
    // The counts fit a texel being cleared when its distance from the centre is below the radius.
    // Radius 1 clears the centre alone; radius 2 adds the diagonals at about 1.41 but not the
    // texels at exactly 2, which makes 3 x 3 = 9; radius 0 clears nothing.
    const Case cases[] = {
        {{41.2f, 82.5f}, 1, 1}, {{41, 82}, 2, 9}, {{41, 82}, 0, 0},
        // At the texture's corner only the quarter of the disc inside remains: radius 2 leaves the
        // centre, one neighbour on each inner side and the diagonal.
        {{0, 0}, 2, 4},
    };
    for (const Case& c : cases) {
        FogOfWar* fog = MakeFog(100, 4, c.radius);
        fog->_centerPos = c.center;
        auto before = fog->_texture->version();
        fog->CutHole();
        EXPECT_EQ(Cleared(fog), c.cleared) << c.center.x << "," << c.center.y << " r" << c.radius;
        EXPECT_GT(fog->_texture->version(), before) << "every hole uploads";
    }
    FogOfWar* fog = MakeFog(100, 4, 1);
    fog->_centerPos = {41.2f, 82.5f};  // 82.5 rounds to the even 82
    fog->CutHole();
    EXPECT_EQ(fog->_texture->GetPixel(41, 82).a, 0.0f);
}

TEST_F(FogOfWarTest, PeriodCutsAtTheHeroAndSkipsPeriodsWithoutOne) {
    FogOfWar* fog = MakeFog(100, 4, 2);
    Frames(61);
    EXPECT_EQ(Cleared(fog), 0);
    GameObject* hero = World::CreateGameObject("Player");
    hero->setTag("Player");
    // At 4 texels per unit this becomes the centre (41.2, 82.5) expected below.
    hero->setPosition({10.3f, 20.625f, 0});
    Frames(60);
    EXPECT_EQ(fog->_centerPos, (Vec2{41.2f, 82.5f}));
    EXPECT_EQ(Cleared(fog), 9);
    // Lands on texel 120, far from the first hole, so the two holes of 9 cannot overlap.
    hero->setPosition({30, 30, 0});
    Frames(60);
    EXPECT_EQ(Cleared(fog), 18);  // cleared texels stay cleared
}

TEST_F(FogOfWarTest, OversizedTextureIsCappedAndTheHoleKeepsItsWorldSize) {
    // 100 * 100 would need 10000 texels a side. The cap of 2000 leaves 2000 / 100 = 20 per unit,
    // and the radius shrinks by the same factor from 100 to 20, so it still spans one unit.
    FogOfWar* fog = MakeFog(100, 100, 100);
    EXPECT_EQ(fog->_texture->width(), 2000);
    EXPECT_EQ(fog->pixelPerUnit, 20);
    EXPECT_EQ(fog->clearRadius, 20);
}

TEST_F(FogOfWarTest, WithoutARoomGeneratorThereIsNoFog) {
    LogCapture log;
    GameObject* o = World::CreateGameObject("Fog");
    o->AddComponent<SpriteRenderer>();
    auto* fog = o->AddComponent<FogOfWar>();
    // Longer than one period, so the count below also shows that the error is not logged again
    // each time.
    Frames(70);
    EXPECT_FALSE(fog->_texture);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "no room generator"));
}

}  // namespace
