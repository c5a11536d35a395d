#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/camera_impulse.h"
#include "engine/scene/scene_manager.h"
#include "support/screenshot_run.h"
#include "support/world_fixture.h"

// The demo scene drawn headless by the game binary: tilemaps, sprites with materials, animated
// actors, particles, a line and camera shakes. The screenshot must exist and show a picture.
TEST(RenderDemo, HeadlessRunWritesAScreenshotWithAPicture) {
    auto shot = testing_support::RunAndShoot("RenderDemo", 60);
    ASSERT_EQ(shot.exitCode, 0) << shot.log;
    // The run logs no error: every asset of the scene loaded.
    EXPECT_EQ(shot.log.find("rror"), std::string::npos) << shot.log;
    ASSERT_TRUE(shot.loaded) << shot.png;
    EXPECT_EQ(shot.width, 960);
    EXPECT_EQ(shot.height, 540);
    EXPECT_GT(shot.colours, 50u);  // not one colour: floor, walls, actors, effects
}

// The same scene in this process: the hero's attack clip fires its impulse source through a clip
// event, and the camera's listener moves the view while the object stays where its follow put it.
class RenderDemoScene : public testing_support::WorldTest {};

TEST_F(RenderDemoScene, AttackClipEventShakesTheCamera) {
    UseRealAssets();
    engine::LogCapture log;
    ASSERT_NE(engine::SceneManager::LoadSceneNow("RenderDemo"), nullptr);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
    auto* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    float most = 0;
    int impulses = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        impulses = std::max(impulses, engine::CameraImpulseManager::ActiveCount());
        most = std::max(most, (camera->viewPosition() - camera->gameObject()->position()).length());
    }
    EXPECT_GE(impulses, 1);
    EXPECT_GT(most, 0.02f);
    EXPECT_EQ(camera->gameObject()->position(), (engine::Vec3{9, 4.5f, -10}));
}
