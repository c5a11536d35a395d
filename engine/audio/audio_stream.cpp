/*
 * Decodes Ogg Vorbis through libvorbisfile into a sliding window of stereo floats. Open checks the
 * file and takes its rate, channels and length; Frame then serves single frames from the window
 * and calls Fill when an index lies outside it. window_, start_ and next_ have to change together,
 * since they tie the window to frame numbers and to the decoder's place in the file.
 */
#include "engine/audio/audio_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>

#include "engine/core/file_read.h"

namespace engine::audio {
namespace {
constexpr int kWindowFrames = 4096;
}  // namespace

// ov_clear also closes the file that ov_fopen opened; it may run only after a successful open,
// which `open` records.
struct StreamReader::File {
    OggVorbis_File vf{};
    bool open = false;
    ~File() {
        if (open) ov_clear(&vf);
    }
};

std::unique_ptr<StreamReader> StreamReader::Open(const std::string& file, std::string& error) {
    std::unique_ptr<StreamReader> r(new StreamReader());
    r->file_ = std::make_unique<File>();
    // Comes before ov_fopen because a plain open of a FIFO with no writer would block.
    if (auto problem = CheckReadableFile(file, FileKind::Media)) {
        error = *problem;
        return nullptr;
    }
    int code = ov_fopen(file.c_str(), &r->file_->vf);
    if (code != 0) {
        error = code == OV_ENOTVORBIS ? "not an Ogg Vorbis file" : code == OV_EREAD ? "cannot read it" : "damaged or not Ogg Vorbis";
        return nullptr;
    }
    r->file_->open = true;
    vorbis_info* info = ov_info(&r->file_->vf, -1);
    ogg_int64_t total = ov_pcm_total(&r->file_->vf, -1);
    if (!info || info->channels < 1 || info->rate <= 0 || total < 0) {
        error = "no length or format in its header";
        return nullptr;
    }
    r->rate_ = static_cast<int>(info->rate);
    r->channels_ = info->channels;
    r->frames_ = total;
    return r;
}

StreamReader::~StreamReader() = default;

// Seeks only when the decoder is not already at `from`. True only if a new frame was decoded; the
// kept one does not count.
bool StreamReader::Fill(std::int64_t from) {
    bool onwards = from == next_ && !window_.empty() && from == start_ + static_cast<std::int64_t>(window_.size() / 2);
    if (from != next_) {
        if (ov_pcm_seek(&file_->vf, from) != 0) return false;
        next_ = from;
    }
    if (onwards) {
        // The window's last frame stays: interpolation reads it together with the next one.
        float l = window_[window_.size() - 2], r = window_.back();
        window_.assign({l, r});
        start_ = from - 1;
    } else {
        window_.clear();
        start_ = from;
    }
    // The extra frame makes room for the kept one: reading on from 5000, the window starts at 4999
    // and reaches at least 9095 unless the stream ends, which covers the furthest index Frame
    // treats as reading on.
    while (window_.size() < static_cast<std::size_t>(kWindowFrames + 1) * 2) {
        float** pcm = nullptr;
        int section = 0;
        long n = ov_read_float(&file_->vf, &pcm, kWindowFrames, &section);
        if (n == OV_HOLE) continue;
        if (n <= 0) break;
        const float* l = pcm[0];
        const float* r = channels_ > 1 ? pcm[1] : pcm[0];
        for (long i = 0; i < n; ++i) {
            window_.push_back(l[i]);
            window_.push_back(r[i]);
        }
        next_ += n;
    }
    return window_.size() > (onwards ? 2u : 0u);
}

void StreamReader::Frame(std::int64_t index, float& left, float& right) {
    left = right = 0;
    if (index < 0 || index >= frames_) return;
    std::int64_t end = start_ + static_cast<std::int64_t>(window_.size() / 2);
    if (index < start_ || index >= end) {
        // Reading on from the window's end is the usual case; anything else is a seek.
        if (!Fill(index >= end && index < end + kWindowFrames ? end : index)) return;
        end = start_ + static_cast<std::int64_t>(window_.size() / 2);
        if (index < start_ || index >= end) return;
    }
    std::size_t i = static_cast<std::size_t>(index - start_) * 2;
    left = window_[i];
    right = window_[i + 1];
}

}  // namespace engine::audio
