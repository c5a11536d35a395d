/*
 * Builds sound clips of two kinds: in memory, with all samples converted to the mixing format up
 * front, and streamed, with only the length, rate and file path kept. Load picks the kind by
 * extension and is what AssetStore calls for a clip. A non-empty streamFile_ marks the streamed
 * kind, and OpenReader then gives each caller its own reader on that file.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "engine/assets/asset_store.h"
#include "engine/core/file_read.h"
#include "engine/core/paths.h"

namespace engine {

// data_ is sized from the clamped frames_, which works because frames_ is declared before data_. A
// negative length gives an empty clip.
AudioClip::AudioClip(std::string name, int frames)
    : name_(std::move(name)), frames_(std::max(0, frames)), data_(static_cast<std::size_t>(frames_) * audio::kChannels, 0.0f) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frames) {
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), frames));
}

// Never grows the clip. With 10 frames (20 values) and offset 8, start is 16, so of 6 given values
// the first 4 are copied and 2 dropped.
void AudioClip::SetData(const std::vector<float>& interleaved, int offsetFrames) {
    if (offsetFrames < 0) return;
    std::size_t start = static_cast<std::size_t>(offsetFrames) * audio::kChannels;
    if (start >= data_.size()) return;
    std::size_t count = std::min(interleaved.size(), data_.size() - start);
    std::copy_n(interleaved.begin(), count, data_.begin() + static_cast<std::ptrdiff_t>(start));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    std::string full = (Paths::DataDir() / path).string();
    if (auto problem = CheckReadableFile(full, FileKind::Media))
        throw std::runtime_error("cannot read sound " + full + ": " + *problem);
    SDL_AudioSpec wav;
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(full.c_str(), &wav, &bytes, &length))
        throw std::runtime_error("cannot read sound " + path + ": " + SDL_GetError());

    // One SDL conversion turns the file's sample format, channel count and rate into ours.
    SDL_AudioCVT cvt;
    // Zero means that no conversion is needed, so only a negative result is a failure.
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, audio::kChannels,
                          audio::kSampleRate) < 0) {
        SDL_FreeWAV(bytes);
        throw std::runtime_error("cannot convert sound " + path + ": " + SDL_GetError());
    }
    // SDL converts in place, and the data may grow on the way, so the buffer holds len_mult times
    // the source length.
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::copy(bytes, bytes + length, buffer.begin());
    SDL_FreeWAV(bytes);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) throw std::runtime_error("cannot convert sound " + path + ": " + SDL_GetError());
    const int frameBytes = static_cast<int>(sizeof(float)) * audio::kChannels;
    // len_cvt is the converted size in bytes; at 8 bytes per stereo float frame, 8000 bytes make
    // 1000 frames.
    auto clip = Create(std::filesystem::path(path).stem().string(), cvt.len_cvt / frameBytes);
    if (clip->frames_ > 0) std::memcpy(clip->data_.data(), buffer.data(), static_cast<std::size_t>(clip->frames_) * frameBytes);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::string& path) {
    std::string full = (Paths::DataDir() / path).string();
    std::string error;
    auto reader = audio::StreamReader::Open(full, error);
    if (!reader) throw std::runtime_error("cannot read sound " + path + ": " + error);
    if (reader->frames() > std::numeric_limits<int>::max()) throw std::runtime_error("sound " + path + " is too long");
    // Constructed with 0 frames so that no sample memory is allocated; the real length is set
    // afterwards. frames_ and data_ therefore disagree for a streamed clip, and SetData has no
    // effect on it.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::filesystem::path(path).stem().string(), 0));
    clip->frames_ = static_cast<int>(reader->frames());
    clip->rate_ = reader->rate();
    clip->streamFile_ = full;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    return std::filesystem::path(path).extension() == ".ogg" ? LoadOgg(path) : LoadWav(path);
}

std::unique_ptr<audio::StreamReader> AudioClip::OpenReader() const {
    if (streamFile_.empty()) return nullptr;
    std::string error;
    return audio::StreamReader::Open(streamFile_, error);
}

namespace {
[[maybe_unused]] const bool registered = [] {
    AssetStore::RegisterLoader<AudioClip>([](const std::string& p) { return AudioClip::Load(p); });
    return true;
}();
}  // namespace

}  // namespace engine
