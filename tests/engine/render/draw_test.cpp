#include <gtest/gtest.h>

#include "engine/core/lifecycle.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tilemap.h"
#include "support/render_fixture.h"

using namespace engine;

namespace {
// Close to a colour (ignoring alpha): within a couple of steps of rounding.
testing::AssertionResult Near(render::Rgba p, Color c) {
    auto close = [](std::uint8_t v, float f) { return std::abs(int(v) - int(f * 255 + 0.5f)) <= 2; };
    if (close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ") is not ("
                                       << c.r << ", " << c.g << ", " << c.b << ")";
}
constexpr Color kBackground{0, 0, 0.5f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
}  // namespace

// 160 x 90 pixels, orthographic size 4.5: ten pixels per world unit, world (0, 0) at pixel (80, 45).
class DrawTest : public testing_support::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        WriteSheet("blocks", {{"red", kRed}, {"green", kGreen}, {"grey", {0.5f, 0.5f, 0.5f, 1}}});
        GameObject* cam = World::CreateGameObject("Main Camera");
        cam->setTag("MainCamera");
        cam->setPosition({0, 0, -10});
        camera_ = cam->AddComponent<Camera>();
        camera_->orthographicSize = 4.5f;
        camera_->backgroundColor = kBackground;
    }
    SpriteRenderer* Block(const std::string& sprite, Vec3 at) {
        GameObject* o = World::CreateGameObject(sprite);
        o->setPosition(at);
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = AssetStore::Load<Sprite>("sprites/blocks.json#" + sprite);
        return sr;
    }
    Camera* camera_ = nullptr;
};

TEST_F(DrawTest, SpriteDrawsItsColourAtItsPlaceOverTheBackground) {
    Block("red", {0, 0, 0});
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 45), kRed));
    EXPECT_TRUE(Near(Pixel(76, 41), kRed));   // the block covers pixels 75..84
    EXPECT_TRUE(Near(Pixel(86, 45), kBackground));
    EXPECT_TRUE(Near(Pixel(5, 5), kBackground));
}

TEST_F(DrawTest, LowerYIsInFrontUnlessTheOrderSaysOtherwise) {
    SpriteRenderer* red = Block("red", {0, 0, 0});
    SpriteRenderer* green = Block("green", {0, 0.3f, 0});
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 43), kRed));  // where they overlap, the lower one
    green->sortingOrder = 1;
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 43), kGreen));
    red->sortingLayer = 1;
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 43), kRed));  // the layer comes before the order
}

TEST_F(DrawTest, CullingMaskDisabledRenderersAndInactiveObjectsHide) {
    SpriteRenderer* red = Block("red", {0, 0, 0});
    red->gameObject()->setLayer(7);
    camera_->cullingMask = ~(1 << 7);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 45), kBackground));
    camera_->cullingMask = -1;
    red->setEnabled(false);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 45), kBackground));
    red->setEnabled(true);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 45), kRed));
}

TEST_F(DrawTest, MaterialsChangeTheDrawnTexels) {
    SpriteRenderer* red = Block("red", {0, 0, 0});
    auto flash = std::make_shared<Material>(MaterialKind::HurtFlash);
    flash->SetFloat("_Amount", 1);
    red->setMaterial(flash);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 45), Color::White()));
    flash->SetFloat("_Amount", 0.5f);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 45), {1, 0.5f, 0.5f, 1}));
    auto dissolve = std::make_shared<Material>(MaterialKind::Dissolve);
    dissolve->SetFloat("_Amount", 1.1f);
    red->setMaterial(dissolve);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 45), kBackground));
    red->setMaterial(std::make_shared<Material>(MaterialKind::Greyscale));
    Frames(1);
    render::Rgba p = Pixel(80, 45);
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);
    EXPECT_GT(p.r, 50);
    red->setMaterial(nullptr);
    red->color = {1, 1, 1, 0.5f};  // half transparent over the blue background
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 45), {0.5f, 0, 0.25f, 1}));
}

TEST_F(DrawTest, ACameraWithARenderTextureDrawsIntoItNotOnTheScreen) {
    Block("red", {0, 0, 0});
    auto rt = RenderTexture::Create(32, 18);  // 2 px per unit
    camera_->SetTargetTexture(rt);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 45), Color::Black()));  // the backend's clear; nothing drew on the screen
    EXPECT_EQ(rt->drawCount(), 1);
    ASSERT_TRUE(rt->ReadBack(render::Renderer()));
    // Bottom-left origin: the middle of 32 x 18 is texel (16, 9).
    Color mid = rt->GetPixel(16, 9);
    EXPECT_NEAR(mid.r, 1, 0.01f);
    EXPECT_NEAR(mid.b, 0, 0.01f);
    Color corner = rt->GetPixel(0, 0);
    EXPECT_NEAR(corner.b, 0.5f, 0.01f);
    // What the interface does with it: a quad of the texture on the screen, with a material.
    auto grey = std::make_shared<Material>(MaterialKind::Greyscale);
    render::Quad q;
    q.dest = {0, 0, 160, 90};
    q.material = grey.get();
    render::DrawTexturedQuad(*rt, q);
    render::Rgba p = Pixel(80, 45);
    EXPECT_EQ(p.r, p.g);
    EXPECT_GT(p.r, 50);
    q.material = nullptr;
    render::DrawTexturedQuad(*rt, q);
    EXPECT_TRUE(Near(Pixel(80, 45), kRed));
}

TEST_F(DrawTest, TilemapAndLineDrawWhereTheyAre) {
    auto* map = World::CreateGameObject("Floor")->AddComponent<Tilemap>();
    map->sortingOrder = -1;
    auto grey = Tile::Create(AssetStore::Load<Sprite>("sprites/blocks.json#grey"));
    std::vector<Vec3i> cells;
    std::vector<std::shared_ptr<TileBase>> tiles;
    for (int y = -50; y < 50; ++y)
        for (int x = -50; x < 50; ++x) {
            cells.emplace_back(x, y, 0);
            tiles.push_back(grey);
        }
    map->SetTiles(cells, tiles);
    map->color = {1, 0, 0, 1};
    auto* line = World::CreateGameObject("Line")->AddComponent<LineRenderer>();
    line->positions = {{-5, -3, 0}, {5, -3, 0}};
    line->startWidth = line->endWidth = 0.6f;
    line->startColor = line->endColor = kGreen;
    Frames(1);
    // Cell (2, 1) covers world (2..3, 1..2): pixels 100..109 across, 25..34 down.
    EXPECT_TRUE(Near(Pixel(105, 30), {0.5f, 0, 0, 1}));
    EXPECT_TRUE(Near(Pixel(80, 75), kGreen));  // world y -3
    EXPECT_TRUE(Near(Pixel(80, 70), {0.5f, 0, 0, 1}));
}

TEST_F(DrawTest, FlipsNegativeScaleAndRotationTurnTheSpriteAboutItsPivot) {
    // A run-time sprite: left texel red, right texel green, 4 x 2 world units.
    auto tex = std::make_shared<Texture>(2, 1);
    tex->SetPixel(0, 0, kRed);
    tex->SetPixel(1, 0, kGreen);
    tex->Apply();
    GameObject* o = World::CreateGameObject("Pair");
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, {0, 0, 2, 1}, {0.5f, 0.5f}, 0.5f);
    struct Case {
        bool flipX;
        float scaleX, rotation;
        Color left, right, below;
    };
    const Case cases[] = {
        {false, 1, 0, kRed, kGreen, kBackground},
        {true, 1, 0, kGreen, kRed, kBackground},
        {false, -1, 0, kGreen, kRed, kBackground},
        {true, -1, 0, kRed, kGreen, kBackground},  // both flips cancel
        {false, 1, 90, kBackground, kBackground, kRed},  // counter-clockwise: the left end goes down
    };
    for (const Case& c : cases) {
        sr->flipX = c.flipX;
        o->setLocalScale({c.scaleX, 1, 1});
        o->setLocalRotation(c.rotation);
        Frames(1);
        EXPECT_TRUE(Near(Pixel(65, 45), c.left)) << c.flipX << " " << c.scaleX << " " << c.rotation;
        EXPECT_TRUE(Near(Pixel(95, 45), c.right)) << c.flipX << " " << c.scaleX << " " << c.rotation;
        EXPECT_TRUE(Near(Pixel(80, 56), c.below)) << c.flipX << " " << c.scaleX << " " << c.rotation;
    }
}

TEST(TextureTest, SetPixelRoundTripsWithABottomLeftOrigin) {
    Texture t(3, 2);
    t.SetPixel(0, 0, {1, 0, 0, 1});
    t.SetPixel(2, 1, {0, 0.5f, 1, 0.25f});
    t.SetPixel(5, 5, {1, 1, 1, 1});  // outside: ignored
    Color a = t.GetPixel(0, 0), b = t.GetPixel(2, 1);
    EXPECT_FLOAT_EQ(a.r, 1);
    EXPECT_FLOAT_EQ(a.a, 1);
    EXPECT_NEAR(b.g, 0.5f, 1.0f / 255);
    EXPECT_NEAR(b.a, 0.25f, 1.0f / 255);
    // Rows are stored from the top: (0, 0) is the first texel of the last row.
    EXPECT_EQ(t.rgba()[(1 * 3 + 0) * 4], 255);
    EXPECT_EQ(t.rgba()[(0 * 3 + 2) * 4 + 2], 255);
    std::uint64_t v = t.version();
    t.Apply();
    EXPECT_EQ(t.version(), v + 1);
}

// A sprite many times the screen (a level-wide floor or fog) is cut to what shows: its visible edge
// stays where it was, flipped or not, and one wholly off the screen draws nothing.
TEST_F(DrawTest, ASpriteFarLargerThanTheScreenKeepsItsVisibleEdge) {
    for (bool flip : {false, true}) {
        SpriteRenderer* huge = Block("red", {98, 0, 0});  // 200 units wide: its left edge at x = -2
        huge->gameObject()->setLocalScale({200, 200, 1});
        huge->flipX = flip;
        Frames(1);
        EXPECT_TRUE(Near(Pixel(55, 45), kBackground)) << "flip " << flip;
        EXPECT_TRUE(Near(Pixel(61, 45), kRed)) << "flip " << flip;
        EXPECT_TRUE(Near(Pixel(159, 0), kRed)) << "flip " << flip;
        huge->gameObject()->setPosition({400, 0, 0});
        Frames(1);
        EXPECT_TRUE(Near(Pixel(100, 45), kBackground)) << "flip " << flip;
        engine::Destroy(huge->gameObject());
    }
}

// A large picture of clear, opaque and half-clear texels (a fog, a mask) shows each texel as it
// is: clear ones leave the background, opaque ones cover it, half-clear ones blend, all tinted.
TEST_F(DrawTest, ALargePictureOfClearOpaqueAndHalfClearTexelsShowsEachAsItIs) {
    auto tex = std::make_shared<Texture>(4, 1);
    tex->SetPixel(0, 0, Color::Clear());
    tex->SetPixel(1, 0, kRed);
    tex->SetPixel(2, 0, {0, 1, 0, 0.5f});
    tex->SetPixel(3, 0, Color::White());
    tex->Apply();
    GameObject* o = World::CreateGameObject("Mask");
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, {0, 0, 4, 1}, {0.5f, 0.5f}, 16);
    o->setLocalScale({64, 144, 1});  // 16 x 9 units: the whole screen, 40 pixels a texel
    for (Color tint : {Color::White(), Color{0.5f, 0.5f, 0.5f, 1}}) {
        sr->SetColor(tint);
        Frames(1);
        EXPECT_TRUE(Near(Pixel(20, 45), kBackground));
        EXPECT_TRUE(Near(Pixel(60, 45), {tint.r, 0, 0, 1}));
        EXPECT_TRUE(Near(Pixel(100, 45), {0, 0.5f * tint.g, 0.25f, 1}));
        EXPECT_TRUE(Near(Pixel(140, 45), tint));
        EXPECT_TRUE(Near(Pixel(121, 2), tint)) << "the texel edges stay where they were";
        EXPECT_TRUE(Near(Pixel(118, 88), {0, 0.5f * tint.g, 0.25f, 1}));
    }
}
