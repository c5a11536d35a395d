/*
 * Reads whole files and replaces them through a temporary file beside the target. WriteText runs
 * the two halves in order: WriteTemporary writes and flushes the new content, then CommitTemporary
 * renames it over the target and flushes the folder. The target is touched only by the rename, so
 * an interrupted write leaves the old content in place. Failures are logged here and reach the
 * caller as false or an empty optional.
 */
#include "game/framework/file_handler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace BaseTool {
namespace fs = std::filesystem;

void FileHandler::LogFailure(std::string_view fixedText, const fs::path& path, std::string_view failure) {
    engine::Log::Error(std::string(fixedText) + path.string() + "\n" + std::string(failure));
}

std::optional<std::string> FileHandler::ReadText(const fs::path& path, engine::FileKind kind, ReadStatus& status) {
    engine::FileRead read = engine::ReadWholeFile(path, kind);
    switch (read.status) {
        // A missing file is not logged, unlike a refused one; the caller tells them apart by
        // status.
        case engine::FileRead::Status::Missing: status = ReadStatus::Missing; return std::nullopt;
        case engine::FileRead::Status::Refused:
            status = ReadStatus::Unreadable;
            LogFailure(kReadError, path, read.error);
            return std::nullopt;
        case engine::FileRead::Status::Read: break;
    }
    status = ReadStatus::Read;
    return std::move(read.text);
}

std::optional<std::string> FileHandler::ReadFile(const fs::path& path, engine::FileKind kind) {
    ReadStatus status = ReadStatus::Missing;
    return ReadText(path, kind, status);
}

bool FileHandler::WriteFile(const fs::path& path, std::string_view content) {
    // Empty content is refused without a log entry; WriteText accepts it.
    if (content.empty()) return false;
    return WriteText(path, content);
}

namespace {
// Writes all of content to a new file and flushes it to the disk; errno tells why when false.
bool WriteDurably(const fs::path& path, std::string_view content) {
    // O_TRUNC lets a leftover temporary file be reused.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* at = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, at, left);
        // Interrupted before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in. The value is saved because
            // close may overwrite errno before the caller reads it.
            int saved = n < 0 ? errno : EIO;
            ::close(fd);
            errno = saved;
            return false;
        }
        // write may take fewer bytes than asked; the loop goes on with the rest.
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must be on the disk before the rename, or a power cut could leave the new name on
    // incomplete content.
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return false;
    }
    return ::close(fd) == 0;
}

// The rename itself is only on the disk once its folder is flushed too.
void SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which means the current folder. Failures are not
    // reported, since the rename or removal has already happened.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

// "a/save.dat" gives "a/save.dat.tmp": the same folder keeps both names on one file system, which
// rename needs.
fs::path FileHandler::TemporaryPath(const fs::path& path) {
    fs::path temporary = path;
    temporary += ".tmp";
    return temporary;
}

bool FileHandler::WriteTemporary(const fs::path& path, std::string_view content) {
    const fs::path temporary = TemporaryPath(path);
    if (WriteDurably(temporary, content)) return true;
    // Logged before the removal, which may change errno.
    LogFailure(kWriteError, path, std::strerror(errno));
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
}

// Call only after WriteTemporary succeeded for the same path. When the rename fails, the new
// content is dropped and the target stays as it was.
bool FileHandler::CommitTemporary(const fs::path& path) {
    const fs::path temporary = TemporaryPath(path);
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        LogFailure(kWriteError, path, ec.message());
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

bool FileHandler::RemoveDurably(const fs::path& path) {
    std::error_code ec;
    // A file that does not exist sets no error, so removing it counts as success.
    fs::remove(path, ec);
    if (ec) {
        LogFailure(kWriteError, path, ec.message());
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

bool FileHandler::WriteText(const fs::path& path, std::string_view content) {
    return WriteTemporary(path, content) && CommitTemporary(path);
}

// Must not run between WriteTemporary and CommitTemporary for a file in this folder, as it would
// delete the pending content. The paths are collected first so that the folder does not change
// while it is being listed.
void FileHandler::RemoveTemporaryFiles(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->path().extension() == ".tmp" && it->is_regular_file(typeError)) leftovers.push_back(it->path());
    }
    for (const fs::path& p : leftovers) {
        std::error_code ignored;
        if (fs::remove(p, ignored)) engine::Log::Info("Removed the leftover of an interrupted write " + p.string());
    }
}

bool FileHandler::CreateFolderFor(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        LogFailure(kWriteError, path, ec.message());
        return false;
    }
    return true;
}

void FileHandler::ReplaceContent(const fs::path& filePath, std::string_view oldContent, std::string_view newContent) {
    // An empty search text would match at every position without moving on, and the loop below
    // would never end.
    if (oldContent.empty()) return;
    std::optional<std::string> text = ReadFile(filePath);
    if (!text) return;
    std::string result;
    bool changed = false;
    std::size_t from = 0;
    // The search runs over the original text and skips past each match, so inserted text is not
    // searched again: replacing "a" by "aa" in "ba" gives "baa" and stops.
    for (std::size_t at; (at = text->find(oldContent, from)) != std::string::npos; from = at + oldContent.size()) {
        result.append(*text, from, at - from);
        result.append(newContent);
        changed = true;
    }
    if (!changed) return;
    result.append(*text, from);
    WriteText(filePath, result);  // also when every character was replaced away
}

}  // namespace BaseTool
