#pragma once
// Reading an Ogg Vorbis file while it plays: a reader decodes a window of frames at a time and
// seeks when asked for a frame outside it, so a long piece of music never sits decoded in memory.
// Each playing voice has a reader of its own (a reader is used by one thread at a time).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

class StreamReader {
public:
    // Opens a file; null (with the reason in `error`) when it is not a readable Ogg Vorbis file.
    static std::unique_ptr<StreamReader> Open(const std::string& file, std::string& error);
    ~StreamReader();
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    std::int64_t frames() const { return frames_; }
    int rate() const { return rate_; }
    int channels() const { return channels_; }

    // The stereo frame at an index (0 <= index < frames()): mono is copied to both sides. Silence
    // when the file cannot be read there.
    void Frame(std::int64_t index, float& left, float& right);

private:
    StreamReader() = default;
    bool Fill(std::int64_t from);

    struct File;
    std::unique_ptr<File> file_;
    std::int64_t frames_ = 0;
    int rate_ = 0, channels_ = 0;
    std::int64_t start_ = 0;       // first frame in the window
    std::int64_t next_ = 0;        // the frame the decoder reads next
    std::vector<float> window_;    // interleaved stereo
};

}  // namespace engine::audio
