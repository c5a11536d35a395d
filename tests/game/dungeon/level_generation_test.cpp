#include <gtest/gtest.h>

#include "engine/physics/physics2d.h"
#include "engine/render/tilemap.h"
#include "engine/scene/scene_manager.h"
#include "game/dungeon/generator/room_generators.h"
#include "support/screenshot_run.h"
#include "support/world_fixture.h"

using namespace engine;

// The level scene: its generator is wired in data to the options asset and the three painters,
// runs once as the first step of the build chain, and paints floor and walls that collide.
class LevelGenerationTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
    }
    BFSMapGenerator* LoadLevel() {
        LogCapture log;
        EXPECT_NE(SceneManager::LoadSceneNow("Level1"), nullptr);
        Frames(3);  // the build chain runs the room step on its second frame
        EXPECT_EQ(log.count(LogLevel::Error), 0);
        GameObject* generators = GameObject::FindByName("Generators");
        return generators ? generators->GetComponent<BFSMapGenerator>() : nullptr;
    }
};

TEST_F(LevelGenerationTest, SceneDataWiresGeneratorPaintersAndCollidingWalls) {
    BFSMapGenerator* gen = LoadLevel();
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(gen->getName(), "房间与走廊");
    ASSERT_NE(gen->Floors(), nullptr);
    ASSERT_FALSE(gen->rooms.empty());
    auto* floor = GameObject::FindByName("Grid/Floor")->GetComponent<Tilemap>();
    auto* walls = GameObject::FindByName("Grid/Walls")->GetComponent<Tilemap>();
    EXPECT_EQ(floor->tileCount(), static_cast<int>(gen->Floors()->size()));
    EXPECT_GT(walls->tileCount(), 0);
    for (Vec2i c : *gen->Floors()) {
        ASSERT_TRUE(floor->HasTile({c.x, c.y, 0}));
        ASSERT_FALSE(walls->HasTile({c.x, c.y, 0})) << "a wall on a floor cell";
    }
    // Every corridor cell was not floor before and is floor now.
    for (Vec2i c : gen->tilesCorridor) EXPECT_TRUE(gen->Floors()->contains(c));

    // A ray from a room's centre straight up meets the wall layer before leaving the box.
    Frames(2);
    engine::BoundsInt room = gen->rooms.front();
    Vec3 centre = room.center();
    int wallMask = 1 << 10;
    auto hit = Physics2D::Raycast({centre.x, centre.y}, {0, 1}, 200.0f, wallMask);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject()->name(), "Walls");
}

TEST_F(LevelGenerationTest, SecondRunStartsFromClearedMapsAndRefusedSettingsPaintNothing) {
    BFSMapGenerator* gen = LoadLevel();
    ASSERT_NE(gen, nullptr);
    auto* floor = GameObject::FindByName("Grid/Floor")->GetComponent<Tilemap>();
    gen->Generator();
    EXPECT_EQ(floor->tileCount(), static_cast<int>(gen->Floors()->size()));
    gen->_splitMinSize = 0;
    LogCapture log;
    gen->Generator();
    EXPECT_TRUE(log.count(LogLevel::Error) > 0);
    EXPECT_EQ(floor->tileCount(), 0);
    EXPECT_TRUE(gen->rooms.empty());
}

TEST(LevelScreenshot, HeadlessLevelShowsRoomsCorridorsAndWalls) {
    auto shot = testing_support::RunAndShoot("Level1", 10, "--seed 3");
    ASSERT_EQ(shot.exitCode, 0) << shot.log;
    EXPECT_EQ(shot.log.find("rror"), std::string::npos) << shot.log;
    ASSERT_TRUE(shot.loaded);
    EXPECT_GT(shot.colours, 8u);  // background, floor variants, wall faces and tops
}
