#include <gtest/gtest.h>

#include <string>

#include "engine/assets/template.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tree.h"
#include "support/render_fixture.h"

using namespace engine;

namespace {
testing::AssertionResult Near(render::Rgba p, Color c) {
    auto close = [](std::uint8_t v, float f) { return std::abs(int(v) - int(f * 255 + 0.5f)) <= 2; };
    if (close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ") is not ("
                                       << c.r << ", " << c.g << ", " << c.b << ")";
}
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// A bubble: 200 x 100 canvas units at a scale of 0.01, so 2 x 1 world units standing on its
// object's point; red on its left half, green on its right.
constexpr const char* kBubble = R"({"root": {"name": "Bubble", "position": [0, 1, 0], "scale": [0.01, 0.01, 1],
    "components": [{"type": "Canvas", "fields": {"renderMode": "WorldSpace", "sortingLayerName": "Effect"}},
                   {"type": "RectTransform", "fields": {"sizeDelta": [200, 100], "pivot": [0.5, 0]}}],
    "children": [
      {"name": "Left", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]}},
                                      {"type": "Image", "fields": {"color": "#ff0000"}}]},
      {"name": "Right", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                                       {"type": "Image", "fields": {"color": "#00ff00", "raycastTarget": false}}]}]}})";
}  // namespace

// 160 x 90 pixels, ten per world unit, world (0, 0) at pixel (80, 45).
class WorldCanvasTest : public testing_support::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        WriteData("layers.json", R"({"sortingLayers": ["Floor", "Default", "Effect", "UI"]})");
        WriteData("templates/Bubble.json", kBubble);
        WriteSheet("blocks", {{"grey", kGrey}});
        GameObject* cam = World::CreateGameObject("Main Camera");
        cam->setTag("MainCamera");
        cam->setPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 4.5f;
        camera->backgroundColor = {0, 0, 0.5f, 1};
    }
};

TEST_F(WorldCanvasTest, MovesAndMirrorsWithItsParentAndDrawsInTheWorldByItsSortingLayer) {
    GameObject* actor = World::CreateGameObject("Actor");
    actor->setPosition({-3, 0, 0});
    actor->setLocalScale({-1, 1, 1});  // facing left
    GameObject* bubble = Instantiate(*AssetStore::Load<Template>("templates/Bubble.json"), actor);
    ASSERT_NE(bubble, nullptr);
    auto* canvas = bubble->GetComponent<ui::Canvas>();
    EXPECT_EQ(canvas->sortingLayerName(), "Effect");
    EXPECT_EQ(canvas->sortingLayer, 1);
    // A sprite of the default layer with a high order, over the bubble's middle.
    GameObject* block = World::CreateGameObject("Block");
    auto* sprite = block->AddComponent<SpriteRenderer>();
    sprite->sprite = AssetStore::Load<Sprite>("sprites/blocks.json#grey");
    sprite->sortingOrder = 100;

    // The bubble spans world x -4..-2, y 1..2: pixels 40..60 across, 25..35 down; mirrored, so
    // red is on the right.
    block->setPosition({-3, 1.5f, 0});
    Frames(1);
    EXPECT_TRUE(Near(Pixel(43, 30), kGreen));
    EXPECT_TRUE(Near(Pixel(57, 30), kRed));
    EXPECT_TRUE(Near(Pixel(47, 30), kGreen)) << "the Effect layer draws over Default whatever the order";
    EXPECT_TRUE(Near(Pixel(53, 30), kRed));
    EXPECT_TRUE(Near(Pixel(50, 22), {0, 0, 0.5f, 1})) << "nothing above the bubble";

    // The parent walks right; the bubble goes with it.
    for (int i = 0; i < 5; ++i) {
        actor->Translate({1, 0, 0});
        Frames(1);
    }
    block->setPosition({2, 1.5f, 0});
    Frames(1);
    EXPECT_TRUE(Near(Pixel(93, 30), kGreen));
    EXPECT_TRUE(Near(Pixel(107, 30), kRed));
    EXPECT_TRUE(Near(Pixel(57, 30), {0, 0, 0.5f, 1})) << "it left its old place";
    auto shot = testing_support::ScratchDir("shot") / "world_canvas.png";
    ASSERT_TRUE(render::SaveScreenshot(shot.string()));

    canvas->setSortingLayerName("Floor");
    Frames(1);
    EXPECT_TRUE(Near(Pixel(100, 30), kGrey)) << "under the default layer now";
    {
        LogCapture log;
        canvas->setSortingLayerName("Nowhere");
        EXPECT_TRUE(log.contains(LogLevel::Error, "Unknown sorting layer 'Nowhere'"));
        EXPECT_EQ(canvas->sortingLayerName(), "Floor");
    }

    // Pointer events only when asked: the red half is a raycast target (pixel (107, 30) is 60
    // from the bottom).
    EXPECT_EQ(ui::RaycastTop({107, 60}), nullptr);
    canvas->raycastInWorld = true;
    ASSERT_NE(ui::RaycastTop({107, 60}), nullptr);
    EXPECT_EQ(ui::RaycastTop({107, 60})->name(), "Left");
}
