#pragma once
// Saved volume levels as the mixer can take them: a level that is not a number gives the default,
// any other is kept within the mixer's range (a hand-edited or damaged settings file must not set a
// group to +500 dB).
#include "engine/audio/audio_mixer.h"

float UsableVolumeLevel(float saved, float fallback, const engine::AudioMixer* mixer);
