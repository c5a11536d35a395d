#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/master_limiter.h"
#include "support/audio_clips.h"
#include "support/world_fixture.h"

using engine::audio::MasterLimiter;

namespace {
// Interleaved stereo, both channels value(frame) times the channel's share.
std::vector<float> Stereo(int frames, float (*value)(int), float left = 1, float right = 1) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    for (int f = 0; f < frames; ++f) {
        out[2 * f] = left * value(f);
        out[2 * f + 1] = right * value(f);
    }
    return out;
}
float Peak(const std::vector<float>& xs) {
    float p = 0;
    for (float x : xs) p = std::max(p, std::fabs(x));
    return p;
}
}  // namespace

// Below the ceiling the limiter is not there: every sample leaves as it came, and the gain is 1.
TEST(MasterLimiter, AQuietMixPassesSampleForSample) {
    auto in = Stereo(44100, [](int f) { return 0.9f * std::sin(f * 0.05f); }, 1, -0.5f);
    auto out = in;
    MasterLimiter limiter;
    limiter.Process(out.data(), 44100);
    EXPECT_EQ(out, in);
    EXPECT_EQ(limiter.gain(), 1.0f);
    EXPECT_EQ(limiter.stats().fullScaleIn, 0u);
}

// Whatever comes in, nothing leaves at or beyond the ceiling; what would have clipped is counted.
TEST(MasterLimiter, NothingLoudLeavesAtFullScale) {
    struct Case {
        const char* name;
        float (*value)(int);
        bool clipsWithout;
    };
    for (Case c : {Case{"a steady 2.0", [](int) { return 2.0f; }, true},
                   Case{"music at +10 dB", [](int f) { return 3.16f * 0.8f * std::sin(f * 0.0627f); }, true},
                   Case{"a hit of 50 in silence", [](int f) { return f == 3000 ? 50.0f : 0.0f; }, true},
                   Case{"just under full scale", [](int f) { return f % 2 ? 0.999f : -0.999f; }, false},
                   Case{"a broken voice", [](int f) { return f % 7 ? std::numeric_limits<float>::infinity() :
                                                                     std::numeric_limits<float>::quiet_NaN(); }, false}}) {
        SCOPED_TRACE(c.name);
        auto buf = Stereo(44100, c.value);
        MasterLimiter limiter;
        for (int at = 0; at < 44100; at += 735) limiter.Process(buf.data() + 2 * at, std::min(735, 44100 - at));
        for (float x : buf) ASSERT_TRUE(std::isfinite(x));
        EXPECT_LE(Peak(buf), MasterLimiter::kCeiling);
        EXPECT_EQ(limiter.stats().fullScaleOut, 0u);
        EXPECT_EQ(limiter.stats().fullScaleIn > 0, c.clipsWithout);
        EXPECT_EQ(limiter.stats().samples, 2u * 44100);
    }
}

// One gain for both channels, so a sound keeps its place between the speakers; after a loud
// moment the gain comes back to 1 over the release, without a jump.
TEST(MasterLimiter, KeepsTheStereoPictureAndRecoversSmoothly) {
    auto buf = Stereo(44100, [](int f) { return f < 4410 ? 2.0f : 0.5f; }, 1, 0.25f);
    MasterLimiter limiter;
    limiter.Process(buf.data(), 44100);
    for (int f = 0; f < 44100; f += 97) EXPECT_NEAR(buf[2 * f + 1], 0.25f * buf[2 * f], 1e-6f) << f;
    EXPECT_NEAR(buf[2 * 100], MasterLimiter::kCeiling, 1e-6f);
    float biggestStep = 0;
    for (int f = 4411; f < 44100; ++f) biggestStep = std::max(biggestStep, std::fabs(buf[2 * f] - buf[2 * (f - 1)]));
    EXPECT_LT(biggestStep, 1e-3f);  // the recovery is a ramp, not a click
    EXPECT_NEAR(buf[2 * 44099], 0.5f, 0.5f * 0.01f);
    EXPECT_GT(limiter.gain(), 0.99f);
}

class MasterBusTest : public testing_support::WorldTest {};

// The null device (every headless run) limits what it hands on, as a sound device does.
TEST_F(MasterBusTest, TheHeadlessMixIsLimitedOnItsWayOut) {
    ASSERT_TRUE(engine::audio::IsHeadless());
    for (int i = 0; i < 4; ++i) {
        auto* s = engine::World::CreateGameObject("Speaker")->AddComponent<engine::AudioSource>();
        s->clip = testing_support::ConstantClip("loud", 44100, 0.6f);
        s->Play();
    }
    engine::audio::AudioCapture capture;
    Frames(30);
    ASSERT_EQ(capture.frames(), 30 * 735);
    EXPECT_LE(Peak(capture.samples()), MasterLimiter::kCeiling);
    EXPECT_NEAR(capture.samples().back(), MasterLimiter::kCeiling, 1e-6f);
    const auto& stats = engine::audio::HeadlessMasterStats();
    EXPECT_EQ(stats.fullScaleIn, stats.samples);  // 2.4 at every sample
    EXPECT_EQ(stats.fullScaleOut, 0u);
}
