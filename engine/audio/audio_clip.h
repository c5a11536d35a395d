#pragma once
// A sound: samples in the mixing format (44100 Hz, stereo, float, interleaved). WAV files under the
// data folder load as "sounds/<name>.wav"; tests and generated sounds build clips with Create.
// Long music and ambience ship as Ogg Vorbis ("sounds/<name>.ogg"): such a clip is streamed, its
// samples decoded while it plays by a reader per voice, and data() stays empty.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_format.h"
#include "engine/audio/audio_stream.h"

namespace engine {

class AudioClip {
public:
    // A silent clip of the given length in frames (one frame = one sample per channel).
    static std::shared_ptr<AudioClip> Create(std::string name, int frames);
    // Reads a WAV file under the data folder and converts it; throws naming the file when it cannot.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    // Reads an Ogg Vorbis file's header under the data folder; throws naming the file when it cannot.
    static std::shared_ptr<AudioClip> LoadOgg(const std::string& path);
    // By the file's extension: .ogg streamed, anything else WAV.
    static std::shared_ptr<AudioClip> Load(const std::string& path);

    // The clip's name: its file name without extension.
    const std::string& name() const { return name_; }
    int samples() const { return frames_; }  // frames per channel
    int frequency() const { return rate_; }  // the mixing rate, or a streamed file's own rate
    int channels() const { return audio::kChannels; }
    float length() const { return static_cast<float>(frames_) / static_cast<float>(rate_); }
    bool streamed() const { return !streamFile_.empty(); }
    // A new reader of a streamed clip's file; null for a clip in memory or a file gone bad.
    std::unique_ptr<audio::StreamReader> OpenReader() const;

    // Interleaved stereo samples, 2 * samples() values.
    const std::vector<float>& data() const { return data_; }
    // Replaces the samples from a frame offset on; values past the end are dropped.
    void SetData(const std::vector<float>& interleaved, int offsetFrames = 0);

private:
    AudioClip(std::string name, int frames);
    std::string name_;
    int frames_;
    int rate_ = audio::kSampleRate;
    std::string streamFile_;
    std::vector<float> data_;
};

}  // namespace engine
