/*
 * Replaces a NaN level with the fallback, then clamps it if a mixer is given.
 */
#include "game/presentation/audio/volume_level.h"

#include <cmath>

float UsableVolumeLevel(float saved, float fallback, const engine::AudioMixer* mixer) {
    float level = std::isnan(saved) ? fallback : saved;
    return mixer ? mixer->ClampDecibels(level) : level;
}
