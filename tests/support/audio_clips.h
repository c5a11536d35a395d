/*
 * Gives audio tests sound with known samples, either as a clip in memory or as a file on disk.
 * MakeClip fills an interleaved stereo buffer and hands it to the clip, and ConstantClip goes
 * through it; WriteWav stands apart and writes the header field by field, then the samples.
 */
#pragma once
// Clips made in memory, and WAV files written by hand, for audio tests.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace testing_support {

// A clip whose every sample (both channels) is value(frame).
inline std::shared_ptr<engine::AudioClip> MakeClip(const std::string& name, int frames,
                                                   const std::function<float(int)>& value) {
    auto clip = engine::AudioClip::Create(name, frames);
    std::vector<float> data(static_cast<std::size_t>(frames) * 2);
    // Frame f takes slots 2f and 2f + 1, so frame 3 fills 6 and 7. value runs once per frame, in
    // rising order.
    for (int f = 0; f < frames; ++f) data[2 * f] = data[2 * f + 1] = value(f);
    clip->SetData(data);
    return clip;
}
inline std::shared_ptr<engine::AudioClip> ConstantClip(const std::string& name, int frames, float value) {
    return MakeClip(name, frames, [value](int) { return value; });
}

// A 16-bit PCM WAV file.
inline void WriteWav(const std::filesystem::path& file, int rate, int channels, const std::vector<std::int16_t>& samples) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // Counts what follows this field: 36 header bytes plus the samples, so 4 samples give 36 + 8 =
    // 44.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Two bytes per sample in each channel: 44100 Hz stereo gives 176400 bytes a second.
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

}  // namespace testing_support
