#pragma once
// The last stage of the master bus: a peak limiter, so that no setting of the volume sliders and no
// pile-up of sounds ever drives the output to full scale. Its gain is 1 until a frame would pass
// the ceiling; then it drops at once to just what keeps that frame at the ceiling (both channels by
// the same gain, so the stereo picture holds) and recovers smoothly over the release time. A quiet
// mix passes through untouched, sample for sample.
#include <cstdint>

namespace engine::audio {

// What reached the limiter and what left it, in samples (one channel of one frame each).
struct LimiterStats {
    std::uint64_t samples = 0;
    std::uint64_t fullScaleIn = 0;   // samples at or beyond ±1 before the limiter: clipped without it
    std::uint64_t fullScaleOut = 0;  // the same after it: always 0
    float peakIn = 0, peakOut = 0;
};

class MasterLimiter {
public:
    static constexpr float kCeiling = 0.97f;         // about -0.26 dB below full scale
    static constexpr float kReleaseSeconds = 0.15f;  // time constant of the gain's recovery

    // Limits an interleaved stereo buffer in place. Samples that are not finite become silence.
    void Process(float* interleaved, int frames);
    void Reset();
    float gain() const { return gain_; }
    const LimiterStats& stats() const { return stats_; }

private:
    float gain_ = 1;
    LimiterStats stats_;
};

}  // namespace engine::audio
