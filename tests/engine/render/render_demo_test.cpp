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
#include "support/world_fixture.h"

// The demo scene drawn headless by the game binary: tilemaps, sprites with materials, animated
// actors, particles, a line and camera shakes. The screenshot must exist and show a picture.
TEST(RenderDemo, HeadlessRunWritesAScreenshotWithAPicture) {
    auto dir = testing_support::ScratchDir("shot");
    std::string png = (dir / "demo.png").string();
    std::string cmd = std::string(MIMIC_BINARY) + " --headless --frames 60 --scene RenderDemo --data " + MIMIC_ASSETS_DIR +
                      " --screenshot " + png + " >" + (dir / "log.txt").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_EQ(WEXITSTATUS(status), 0) << cmd;
    ASSERT_TRUE(std::filesystem::exists(png));
    // The run logs no error: every asset of the scene loaded.
    std::ifstream log(dir / "log.txt");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("rror"), std::string::npos) << text;

    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    std::set<std::uint32_t> colours;
    SDL_LockSurface(shot);
    for (int y = 0; y < shot->h; y += 2)
        for (int x = 0; x < shot->w; x += 2)
            colours.insert(*reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(shot->pixels) +
                                                                 y * shot->pitch + x * 4));
    SDL_UnlockSurface(shot);
    EXPECT_EQ(shot->w, 960);
    EXPECT_EQ(shot->h, 540);
    SDL_FreeSurface(shot);
    EXPECT_GT(colours.size(), 50u);  // not one colour: floor, walls, actors, effects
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
