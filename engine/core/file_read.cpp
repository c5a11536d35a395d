/*
 * Reads files whole under a size cap, or checks a path for code that opens the file itself.
 * ReadWholeFile opens first and then examines the descriptor, so the type and size it tests belong
 * to the very file it reads. CheckReadableFile applies the same type and size rules to the path
 * alone, and its answer holds only for that moment. Both report problems as text instead of
 * throwing one of their own.
 */
#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {
constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;

std::string TooLarge(std::size_t size, std::size_t cap) {
    return "the file holds " + std::to_string(size) + " bytes, more than the " + std::to_string(cap) +
           " bytes such a file may hold";
}

// Expects a mode already known not to be a regular file; the last line catches whatever the tests
// above do not name.
std::string TypeProblem(mode_t mode) {
    if (S_ISDIR(mode)) return std::strerror(EISDIR);
    if (S_ISFIFO(mode)) return "not a regular file (a FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "not a regular file (a device)";
    if (S_ISSOCK(mode)) return "not a regular file (a socket)";
    return "not a regular file";
}

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

// The caps are inclusive: a Settings file of exactly 65536 bytes passes, one of 65537 is refused.
// A value outside the enum gets 0, which lets only an empty file through.
std::size_t FileCap(FileKind kind) {
    switch (kind) {
        case FileKind::Settings: return 64 * kKiB;
        case FileKind::Save: return 4 * kMiB;
        case FileKind::TextTable: return 1 * kMiB;
        case FileKind::Data: return 32 * kMiB;
        case FileKind::Media: return 64 * kMiB;
    }
    return 0;
}

std::string_view FileKindName(FileKind kind) {
    switch (kind) {
        case FileKind::Settings: return "settings file";
        case FileKind::Save: return "save file";
        case FileKind::TextTable: return "text table";
        case FileKind::Data: return "data file";
        case FileKind::Media: return "media file";
    }
    return "file";
}

FileRead ReadWholeFile(const std::filesystem::path& path, FileKind kind) { return ReadWholeFile(path, FileCap(kind)); }

FileRead ReadWholeFile(const std::filesystem::path& path, std::size_t cap) {
    FileRead out;
    // Non-blocking, so opening a FIFO with no writer returns at once; the type check below refuses it.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        // A missing file is not a refusal: the result goes back as constructed, with no error
        // text.
        if (errno == ENOENT) return out;
        out.status = FileRead::Status::Refused;
        out.error = std::strerror(errno);
        return out;
    }
    // Set ahead of the checks so that each early return below only has to fill in the error; Read
    // replaces it once the whole text is in.
    out.status = FileRead::Status::Refused;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) {
        out.error = std::strerror(errno);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.error = TypeProblem(st.st_mode);
        return out;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size > cap) {
        out.error = TooLarge(size, cap);
        return out;
    }
    // The size may change under us: read to the end, but never past the cap.
    std::string text(size, '\0');
    // Bytes go straight into text until the size from fstat is used up, then through spill. If a
    // 10-byte file grows to 15, the first 10 land in place and the other 5 are appended. Even an
    // unchanged file needs one more read, whose 0 marks the end.
    std::size_t got = 0;
    char spill[4096];
    for (;;) {
        char* into = got < text.size() ? text.data() + got : spill;
        std::size_t room = got < text.size() ? text.size() - got : sizeof spill;
        ssize_t n = ::read(file.fd, into, room);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            out.error = std::strerror(errno);
            return out;
        }
        if (n == 0) break;
        if (into == spill) text.append(spill, static_cast<std::size_t>(n));
        got += static_cast<std::size_t>(n);
        // Tested after every read, so a file that keeps growing overshoots the cap by at most one
        // spill buffer before it is refused.
        if (got > cap) {
            out.error = TooLarge(got, cap);
            return out;
        }
    }
    // Cuts off the zero bytes left at the tail when the file shrank after fstat.
    text.resize(got);
    out.status = FileRead::Status::Read;
    out.text = std::move(text);
    return out;
}

std::optional<std::string> CheckReadableFile(const std::filesystem::path& path, FileKind kind) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::string(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return TypeProblem(st.st_mode);
    if (static_cast<std::size_t>(st.st_size) > FileCap(kind)) return TooLarge(static_cast<std::size_t>(st.st_size), FileCap(kind));
    if (::access(path.c_str(), R_OK) != 0) return std::string(std::strerror(errno));
    return std::nullopt;
}

}  // namespace engine
