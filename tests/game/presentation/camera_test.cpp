#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/render/backend.h"
#include "engine/render/camera.h"
#include "game/presentation/camera/bind_rt_resolutions.h"
#include "game/presentation/camera/bind_sprite.h"
#include "game/presentation/camera/camera_bind_rt.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/camera/device_init.h"
#include "game/presentation/camera/rotate_around_target.h"
#include "game/presentation/camera/sprite_field_bind.h"
#include "engine/ui/raw_image.h"
#include "support/ui_builders.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {
// Stand-ins for interface pieces that expose members by name: an image with "sprite" and
// "texture" properties, a rectangle with "width" and "height", and a component with neither.
class FakeImage : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Texture> texture;
    // Counts calls to SetSprite, so a test can tell repeated copying from a single copy.
    int writes = 0;
    std::shared_ptr<Sprite> GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) {
        sprite = std::move(s);
        ++writes;
    }
    std::shared_ptr<Texture> GetTexture() const { return texture; }
    void SetTexture(std::shared_ptr<Texture> t) { texture = std::move(t); }
};
MIMIC_REGISTER(FakeImage) {
    type.property("sprite", &FakeImage::GetSprite, &FakeImage::SetSprite)
        .property("texture", &FakeImage::GetTexture, &FakeImage::SetTexture);
}
class FakeRect : public Component {
public:
    float width = 0, height = 0;
    float GetWidth() const { return width; }
    void SetWidth(float w) { width = w; }
    float GetHeight() const { return height; }
    void SetHeight(float h) { height = h; }
};
MIMIC_REGISTER(FakeRect) {
    type.property("width", &FakeRect::GetWidth, &FakeRect::SetWidth).property("height", &FakeRect::GetHeight, &FakeRect::SetHeight);
}
class NoSprite : public Component {};
MIMIC_REGISTER(NoSprite) {}

// Each call makes a new sprite with its own texture, so tests can compare by pointer as well as by
// name.
std::shared_ptr<Sprite> MakeSprite(const std::string& name) {
    auto s = Sprite::Create(std::make_shared<Texture>(2, 2), {0, 0, 2, 2}, {0.5f, 0.5f}, 2);
    s->name = name;
    return s;
}
}  // namespace

class CameraPartsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The orbit tests count on this step length: they work out the number of steps taken as
        // time / 0.02.
        Time::setFixedDeltaTime(0.02f);
    }
};

// No frames run in this test, so no impulse gets the chance to expire and the active count simply
// grows by one with each shake.
TEST_F(CameraPartsTest, ShakesSetShapeAndDurationAndFireOneImpulseEach) {
    GameObject* o = World::CreateGameObject("CameraShake");
    auto* source = o->AddComponent<CameraImpulseSource>();
    // A velocity of 1 along y makes each impulse's y equal to the strength of its shake: 0.3 for
    // the shot and 0.1 for the long one.
    source->defaultVelocity = {0, 1, 0};
    auto* controller = o->AddComponent<CameraController>();
    ASSERT_EQ(CameraController::instance.get(), controller);
    // The controller was given no source; it found the one on its own object, which is why the
    // source is added first.
    EXPECT_EQ(controller->_impulseSource.get(), source);

    controller->ShakeShot();
    EXPECT_EQ(source->shape, ImpulseShape::Recoil);
    EXPECT_FLOAT_EQ(source->duration, 0.1f);
    ASSERT_EQ(CameraImpulseManager::ActiveCount(), 1);
    EXPECT_NEAR(CameraImpulseManager::Impulses()[0].velocity.y, 0.3f, 1e-6);

    controller->ShakeLong(2.5f);
    EXPECT_EQ(source->shape, ImpulseShape::Rumble);
    EXPECT_FLOAT_EQ(source->duration, 2.5f);
    ASSERT_EQ(CameraImpulseManager::ActiveCount(), 2);
    EXPECT_NEAR(CameraImpulseManager::Impulses()[1].velocity.y, 0.1f, 1e-6);

    controller->Shake(ImpulseShape::Rumble, 2, 0.3f);  // the fight outcome's
    EXPECT_EQ(CameraImpulseManager::ActiveCount(), 3);
    CameraImpulseSource::ClearAll();
    EXPECT_EQ(CameraImpulseManager::ActiveCount(), 0);
    // Also callable by its name. The count starts again at 1 because ClearAll has emptied the
    // list.
    EXPECT_TRUE(CallMethodByName(controller, "ShakeShot"));
    EXPECT_EQ(CameraImpulseManager::ActiveCount(), 1);
}

TEST_F(CameraPartsTest, ShakeWithoutASourceDoesNothing) {
    auto* controller = World::CreateGameObject("Bare")->AddComponent<CameraController>();
    controller->ShakeShot();
    EXPECT_EQ(CameraImpulseManager::ActiveCount(), 0);
}

TEST_F(CameraPartsTest, OrbitPassesItsPointsWithoutAJumpAtTheWrap) {
    GameObject* centre = World::CreateGameObject("Centre");
    centre->setPosition({1, 1, 5});
    GameObject* moon = World::CreateGameObject("Moon", centre);
    auto* orbit = moon->AddComponent<RotateAroundTarget>();
    // Half a turn a second is pi/50 per 0.02 s step, so 100 steps make a full turn.
    orbit->speed = kPi;
    orbit->radius = 2;
    struct Check {
        int steps;
        Vec3 at;
    };
    int done = 0;
    Vec3 last;
    // Quarter, half and full turn about (1, 1) with radius 2: 25 steps give (1, 1 + 2), 50 give (1
    // - 2, 1) and 100 give (1 + 2, 1). They fall on whole frames (30, 60 and 120), so the loop
    // stops exactly on each count.
    for (Check c : {Check{25, {1, 3, 0}}, Check{50, {-1, 1, 0}}, Check{100, {3, 1, 0}}}) {
        while (done < c.steps) {
            Frames(1);
            // 1/60 s frames against 1/50 s steps: count the steps taken through the angle.
            done = static_cast<int>(std::floor(Time::time() / 0.02 + 1e-3));
            Vec3 p = moon->position();
            // The first step takes the moon from where it was created onto its circle, which is a
            // real jump, so comparing begins with the second. From then on a step covers about 2 *
            // pi/50 = 0.13, well under the 0.3 limit, also where the angle wraps.
            if (done > 1) {
                EXPECT_LT((p - last).length(), 0.3f) << "jump at step " << done;
            }
            last = p;
        }
        ASSERT_EQ(done, c.steps);
        EXPECT_NEAR(moon->position().x, c.at.x, 1e-3) << c.steps;
        EXPECT_NEAR(moon->position().y, c.at.y, 1e-3) << c.steps;
        EXPECT_EQ(moon->position().z, 0);  // whatever the target's z
        EXPECT_EQ(orbit->curPos, moon->position());
    }
    EXPECT_EQ(orbit->target.get(), centre);  // the parent, as none was set
}

TEST_F(CameraPartsTest, OrbitAngleStaysWithinOneTurnBothWays) {
    GameObject* centre = World::CreateGameObject("Centre");
    // At 7 the angle moves 0.14 a step and passes the wrap a few times in 200 frames. At -300 it
    // moves -6 a step, almost a whole turn, so nearly every step has to wrap: from 0 it goes to -6
    // and then to 2 pi - 6 = 0.28.
    for (float speed : {-7.0f, 7.0f, -300.0f}) {
        GameObject* moon = World::CreateGameObject("Moon", centre);
        auto* orbit = moon->AddComponent<RotateAroundTarget>();
        orbit->speed = speed;
        orbit->radius = 1;
        for (int i = 0; i < 200; ++i) {
            Frames(1);
            ASSERT_GE(orbit->angle, 0) << speed;
            ASSERT_LT(orbit->angle, 2 * kPi) << speed;
        }
        // The centre is at the origin, so the distance from there is the radius.
        EXPECT_NEAR(moon->position().length(), 1, 1e-4);
    }
}

// With neither a target nor a parent to fall back on there is nothing to circle, so the position
// must not be touched.
TEST_F(CameraPartsTest, OrbitWithoutATargetStaysPut) {
    GameObject* loner = World::CreateGameObject("Loner");
    loner->setPosition({4, 4, 0});
    auto* orbit = loner->AddComponent<RotateAroundTarget>();
    orbit->speed = 1;
    orbit->radius = 3;
    Frames(10);
    EXPECT_EQ(loner->position(), (Vec3{4, 4, 0}));
}

TEST_F(CameraPartsTest, BindSpriteCopiesOnceAtTheEndOfItsFirstFrameUnlessAlways) {
    auto* source = World::CreateGameObject("Source")->AddComponent<SpriteRenderer>();
    source->sprite = MakeSprite("a");
    GameObject* copyObj = World::CreateGameObject("Copy");
    auto* own = copyObj->AddComponent<SpriteRenderer>();
    auto* bind = copyObj->AddComponent<BindSprite>();
    bind->target = source;
    GameObject* alwaysObj = World::CreateGameObject("Always");
    auto* ownAlways = alwaysObj->AddComponent<SpriteRenderer>();
    auto* bindAlways = alwaysObj->AddComponent<BindSprite>();
    bindAlways->target = source;
    bindAlways->always = true;
    // Adding the component copies nothing yet, which leaves time to set the target afterwards; the
    // copy is made during the first frame.
    EXPECT_EQ(own->sprite, nullptr);
    Frames(1);
    EXPECT_EQ(own->sprite, source->sprite);
    source->sprite = MakeSprite("b");
    // The two frames give both components a chance to copy again; only the one set to always takes
    // up "b".
    Frames(2);
    EXPECT_EQ(own->sprite->name, "a");  // once only
    EXPECT_EQ(ownAlways->sprite->name, "b");
}

TEST_F(CameraPartsTest, SpriteFieldBindSetsTheSpritePropertyByName) {
    auto* source = World::CreateGameObject("Source")->AddComponent<SpriteRenderer>();
    source->sprite = MakeSprite("a");
    GameObject* ui = World::CreateGameObject("Icon");
    auto* image = ui->AddComponent<FakeImage>();
    auto* other = ui->AddComponent<NoSprite>();
    GameObject* binder = World::CreateGameObject("Binder");
    // Fields as scene data sets them: before the component wakes.
    auto built = std::make_unique<GameObject>("Binders");
    auto bindOnce = std::make_unique<SpriteFieldBind>();
    bindOnce->bindTarget = source;
    bindOnce->spriteComponent = image;
    bindOnce->always = true;
    auto bindNone = std::make_unique<SpriteFieldBind>();
    bindNone->bindTarget = source;
    // NoSprite has no "sprite" property, so this lookup fails and leaves a null property. The
    // component must then get through the frames without writing.
    bindNone->spriteComponent = other;
    built->AttachComponent(std::move(bindOnce));
    built->AttachComponent(std::move(bindNone));
    GameObject* attached = World::Attach(std::move(built), binder, nullptr);
    auto binds = attached->GetComponents<SpriteFieldBind>();
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_NE(binds[0]->_spriteProperty, nullptr);
    EXPECT_EQ(binds[1]->_spriteProperty, nullptr);
    Frames(1);
    EXPECT_EQ(image->sprite, source->sprite);
    int writes = image->writes;
    source->sprite = MakeSprite("b");
    // Three frames are 0.05 s, enough for at least two physics steps of 0.02 s.
    Frames(3);
    EXPECT_EQ(image->sprite->name, "b");  // every physics step while always
    EXPECT_GT(image->writes, writes);
    // The sprite renderer has the property too, so game code can set it by name.
    auto s = MakeSprite("c");
    EXPECT_TRUE(SetPropertyByName(source, "sprite", Arg::Asset(s)));
    EXPECT_EQ(source->sprite, s);
}

TEST_F(CameraPartsTest, BindRTShowsTheScreenImageAndTargetsTheCamera) {
    GameObject* screen = World::CreateGameObject("Screen");
    auto* image = screen->AddComponent<FakeImage>();
    auto* rect = screen->AddComponent<FakeRect>();
    screen->SetActive(false);
    auto rt = RenderTexture::Create(320, 180);
    image->texture = rt;
    GameObject* cam = World::CreateGameObject("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    auto built = std::make_unique<GameObject>("Binder");
    auto bind = std::make_unique<CameraBindRT>();
    bind->outputRT = rt;
    bind->screenRenderer = image;
    // Kept because the pointer is moved away on the next line; the object owns the component from
    // then on.
    CameraBindRT* raw = bind.get();
    built->AttachComponent(std::move(bind));
    // The binder gets a camera of its own, attached after it, and must find that one and not the
    // Main Camera.
    built->AttachComponent(std::make_unique<Camera>());
    World::Attach(std::move(built), nullptr, nullptr);
    Frames(1);
    EXPECT_FALSE(screen->activeSelf());  // startRun false: nothing yet
    EXPECT_EQ(raw->_camera->targetTexture, nullptr);
    // Showing does two things: it activates the screen object and points the binder's camera at
    // the render texture.
    raw->Show();
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(raw->_camera->targetTexture, rt);
    EXPECT_EQ(camera->targetTexture, nullptr);  // only its own camera

    // Added while the screen is active, so it acts at once: it reads the texture from the image by
    // name and writes 320 by 180 to the rectangle.
    auto* sizer = screen->AddComponent<BindRTResolutions>();
    EXPECT_EQ(sizer->_render, rt);
    EXPECT_FLOAT_EQ(rect->width, 320);
    EXPECT_FLOAT_EQ(rect->height, 180);
}

TEST_F(CameraPartsTest, BindRTResolutionsSizesTheInterfaceRectangleToTheTexture) {
    // The interface toolkit's own rectangle and raw image, pinned and stretched over the canvas.
    GameObject* canvas = testing_support::MakeCanvas();
    auto rt = RenderTexture::Create(320, 180);
    for (bool stretched : {false, true}) {
        GameObject* screen = testing_support::MakeRect(canvas, "Screen", {0, 0}, {100, 100});
        auto* rect = ui::RectTransform::Of(screen);
        // With its anchors in opposite corners the rectangle's size also depends on the canvas, so
        // setting the plain size would not be enough. The check is therefore on the resulting
        // rect().
        if (stretched) {
            rect->anchorMin = {0, 0};
            rect->anchorMax = {1, 1};
        }
        screen->AddComponent<ui::RawImage>()->texture = rt;
        auto* sizer = screen->AddComponent<BindRTResolutions>();
        EXPECT_EQ(sizer->_render, rt);
        EXPECT_FLOAT_EQ(rect->rect().width, 320) << stretched;
        EXPECT_FLOAT_EQ(rect->rect().height, 180) << stretched;
    }
}

TEST_F(CameraPartsTest, DeviceInitSetsTheFrameRateAndTheTextureWidth) {
    auto* device = World::CreateGameObject("Device")->AddComponent<DeviceInit>();
    device->rate = 30;
    device->SetFullScreen();  // no texture: nothing
    // The rate is not set by the call above; it takes effect once the component has run its first
    // frame.
    Frames(1);
    EXPECT_EQ(render::TargetFrameRate(), 30);
    device->mainRT = RenderTexture::Create(100, 50);
    device->SetFullScreen();
    // Only the width follows the screen; the height stays at the 50 it was created with.
    EXPECT_EQ(device->mainRT->width(), render::ScreenWidth());
    EXPECT_EQ(device->mainRT->height(), 50);
    // The target rate belongs to the renderer and not to this test's world, so it is set to 60
    // again for the tests that follow.
    render::SetTargetFrameRate(60);
}
