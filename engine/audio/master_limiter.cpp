#include "engine/audio/master_limiter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_format.h"

namespace engine::audio {
namespace {
// The share of the gain's distance from 1 left after one frame of release.
const float kReleaseKeep = std::exp(-1.0f / (MasterLimiter::kReleaseSeconds * kSampleRate));
}  // namespace

void MasterLimiter::Process(float* interleaved, int frames) {
    for (int f = 0; f < frames; ++f) {
        float* frame = interleaved + static_cast<std::size_t>(f) * kChannels;
        float peak = 0;
        for (int c = 0; c < kChannels; ++c) {
            if (!std::isfinite(frame[c])) frame[c] = 0;
            float a = std::fabs(frame[c]);
            peak = std::max(peak, a);
            if (a >= 1.0f) ++stats_.fullScaleIn;
        }
        stats_.peakIn = std::max(stats_.peakIn, peak);
        gain_ = 1.0f - (1.0f - gain_) * kReleaseKeep;
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        for (int c = 0; c < kChannels; ++c) {
            // The product can round a hair above the ceiling; it never may above it.
            frame[c] = std::clamp(frame[c] * gain_, -kCeiling, kCeiling);
            float a = std::fabs(frame[c]);
            stats_.peakOut = std::max(stats_.peakOut, a);
            if (a >= 1.0f) ++stats_.fullScaleOut;
        }
        stats_.samples += kChannels;
    }
}

void MasterLimiter::Reset() {
    gain_ = 1;
    stats_ = {};
}

}  // namespace engine::audio
