/*
 * Follows camera shakes from the source that starts them, through the manager that keeps the
 * active ones and sums up an offset, to the listener that shifts the camera's view. Further tests
 * cover the camera's conversions between world, screen and viewport points, and a virtual camera
 * that follows a target. Time advances through Frames at 60 a second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/camera_impulse.h"
#include "engine/render/virtual_camera.h"
#include "support/render_fixture.h"

using namespace engine;

class CameraImpulseTest : public testing_support::RenderTest {
protected:
    GameObject* MakeCamera() {
        GameObject* cam = World::CreateGameObject("Main Camera");
        cam->setTag("MainCamera");
        cam->setPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        cam->AddComponent<CameraImpulseListener>();
        return cam;
    }
};

TEST_F(CameraImpulseTest, OneImpulsePerCallEachEndingAfterItsDuration) {
    auto* source = World::CreateGameObject("Shaker")->AddComponent<CameraImpulseSource>();
    source->duration = 0.5f;
    source->GenerateImpulse();
    Frames(6);  // 0.1 s
    // Each impulse keeps the duration it was started with, so this change must not shorten the
    // first. At 0.35 s the two short ones, due to end at 0.3 s, are gone, and the first lasts
    // until 0.5 s.
    source->duration = 0.2f;
    source->GenerateImpulse();
    source->GenerateImpulse();
    EXPECT_EQ(CameraImpulseManager::ActiveCount(), 3);
    Frames(15);  // 0.35 s: the short ones are over
    EXPECT_EQ(CameraImpulseManager::ActiveCount(), 1);
    Frames(12);
    EXPECT_EQ(CameraImpulseManager::ActiveCount(), 0);
    EXPECT_EQ(CameraImpulseManager::CurrentOffset(), Vec2{});
}

TEST_F(CameraImpulseTest, ShapesDifferAndScaleWithForceAlongTheVelocity) {
    const ImpulseShape shapes[] = {ImpulseShape::Recoil, ImpulseShape::Bump, ImpulseShape::Explosion, ImpulseShape::Rumble,
                                   ImpulseShape::Custom};
    std::vector<std::vector<Vec2>> traces;
    for (ImpulseShape s : shapes) {
        std::vector<Vec2> trace;
        // Samples run from 0.05 to 0.95, leaving out both ends.
        for (int i = 1; i < 20; ++i) trace.push_back(CameraImpulseManager::Sample(s, i / 20.0f, i / 20.0f, {0, 1, 0.25f}));
        traces.push_back(trace);
    }
    // Compares each pair of shapes once, adding up the distance between their samples, so two
    // shapes may cross at some points and still count as different.
    for (std::size_t a = 0; a < traces.size(); ++a)
        for (std::size_t b = a + 1; b < traces.size(); ++b) {
            float diff = 0;
            for (std::size_t i = 0; i < traces[a].size(); ++i) diff += (traces[a][i] - traces[b][i]).length();
            EXPECT_GT(diff, 0.5f) << "shapes " << a << " and " << b << " look alike";
        }
    // A recoil kicks at once and settles back; a rumble holds on through its middle.
    EXPECT_NEAR(CameraImpulseManager::Sample(ImpulseShape::Recoil, 0.1f, 0.01f).x, 1, 1e-4);
    EXPECT_NEAR(CameraImpulseManager::Sample(ImpulseShape::Recoil, 1, 0.1f).x, 0, 1e-4);
    float rumbleMid = 0;
    // Progress stays at one half while the third argument varies. The largest length is kept
    // because a single sample of a shaking motion could fall near zero.
    for (int i = 0; i < 20; ++i)
        rumbleMid = std::max(rumbleMid, CameraImpulseManager::Sample(ImpulseShape::Rumble, 0.5f, 1 + i * 0.013f).length());
    EXPECT_GT(rumbleMid, 0.3f);

    auto* source = World::CreateGameObject("Shaker")->AddComponent<CameraImpulseSource>();
    source->shape = ImpulseShape::Bump;
    source->duration = 1;
    source->defaultVelocity = {1, 0, 0};
    source->GenerateImpulseWithForce(0.3f);
    // Half-way through a bump of strength 0.3 along +x.
    Vec2 mid = CameraImpulseManager::OffsetAt(CameraImpulseManager::Now() + 0.5);
    EXPECT_NEAR(mid.x, 0.3f, 1e-4);
    EXPECT_NEAR(mid.y, 0, 1e-4);
}

TEST_F(CameraImpulseTest, ListenerOffsetsTheViewNotTheObjectAndClearAllStopsIt) {
    GameObject* cam = MakeCamera();
    auto* camera = cam->GetComponent<Camera>();
    auto* source = World::CreateGameObject("Shaker")->AddComponent<CameraImpulseSource>();
    source->shape = ImpulseShape::Rumble;
    source->duration = 2;
    source->force = 0.5f;
    source->GenerateImpulse();
    float moved = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // Keeps the largest shift over the run, since the shake may pass close to its rest
        // position on any one frame.
        moved = std::max(moved, (camera->viewPosition() - cam->position()).length());
    }
    EXPECT_GT(moved, 0.05f);
    EXPECT_EQ(cam->position(), (Vec3{0, 0, -10}));
    CameraImpulseSource::ClearAll();
    EXPECT_EQ(CameraImpulseManager::ActiveCount(), 0);
    // No frame runs after ClearAll, so the view must return to the object's position at once.
    EXPECT_EQ(camera->viewPosition(), cam->position());
}

TEST_F(CameraImpulseTest, ShakesRunOnTheRealClockWhileGameTimeStops) {
    auto* source = World::CreateGameObject("Shaker")->AddComponent<CameraImpulseSource>();
    source->duration = 0.2f;
    source->GenerateImpulse();
    Time::setTimeScale(0);
    // 15 frames are 0.25 s of real time, longer than the 0.2 s impulse, although game time stands
    // still.
    Frames(15);
    EXPECT_EQ(CameraImpulseManager::ActiveCount(), 0);
}

TEST_F(CameraImpulseTest, WorldAndScreenPointsRoundTrip) {
    GameObject* cam = MakeCamera();
    auto* camera = cam->GetComponent<Camera>();
    camera->orthographicSize = 4.5f;  // 90 px high: 10 px per unit
    EXPECT_EQ(Camera::main(), camera);
    Vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 80, 1e-4);
    EXPECT_NEAR(centre.y, 45, 1e-4);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    // The screen centre is (80, 45), so two units right and one up at 10 px per unit give (100,
    // 55).
    Vec3 p = camera->WorldToScreenPoint({2, 1, 0});
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 55, 1e-4);  // y grows upward on the screen too
    Vec3 back = camera->ScreenToWorldPoint(p);
    EXPECT_NEAR(back.x, 2, 1e-4);
    EXPECT_NEAR(back.y, 1, 1e-4);
    // The view reaches 8 units to each side and 4.5 up and down, so this point is its bottom-left
    // corner, viewport (0, 0).
    Vec3 vp = camera->WorldToViewportPoint({-8, -4.5f, 0});
    EXPECT_NEAR(vp.x, 0, 1e-4);
    EXPECT_NEAR(vp.y, 0, 1e-4);
}

TEST_F(CameraImpulseTest, VirtualCameraJumpsToANewTargetThenFollowsWithDamping) {
    GameObject* cam = MakeCamera();
    auto* follow = cam->AddComponent<VirtualCamera>();
    follow->damping = {0.5f, 0.5f};
    GameObject* hero = World::CreateGameObject("Hero");
    hero->setPosition({20, 10, 0});
    follow->SetFollow(hero);
    Frames(1);
    // The first frame with a new target lands on it exactly despite the damping, and the camera
    // keeps its own z of -10.
    EXPECT_EQ(cam->position(), (Vec3{20, 10, -10}));
    hero->setPosition({24, 10, 0});
    Frames(3);
    float x = cam->position().x;
    EXPECT_GT(x, 20);
    EXPECT_LT(x, 24);  // lags behind
    Frames(30);        // the damping time and more
    // 33 frames, 0.55 s, have passed since the hero moved 4 units. The tolerance of 0.04 allows
    // one percent of that move to remain.
    EXPECT_NEAR(cam->position().x, 24, 0.04f);
    follow->damping = {0, 0};
    hero->setPosition({30, 12, 0});
    // Zero damping has to arrive within a single frame, so the position is compared exactly.
    Frames(1);
    EXPECT_EQ(cam->position(), (Vec3{30, 12, -10}));
}
