#pragma once
// Reading a player's file that cannot be used: it is kept beside itself as <file>.<n>.bad (n counting
// up) before the caller falls back to defaults, so the next save does not destroy the only copy of
// it. The last few copies are kept; an empty file is unusable too (a write cut short by a power cut).
// A file refused unread (a directory, a device, a FIFO, one over its cap) is not copied: copying it
// would hang or fill the disk, and it is no content of the player's.
#include <filesystem>
#include <optional>

#include "game/framework/file_handler.h"

namespace BaseTool {

inline constexpr std::size_t kKeptBadCopies = 5;

// Copies path under the next free number, drops the oldest copies beyond the handful kept and logs
// where it went; the copy's path, or empty when it could not be made.
std::filesystem::path KeepBadCopy(const std::filesystem::path& path);

template <RecordJson::IsRecord T>
std::optional<T> ReadRecordKeepingBadCopy(const std::filesystem::path& path,
                                          engine::FileKind kind = FileHandler::kDefaultKind) {
    RecordRead<T> read = FileHandler::ReadRecord<T>(path, kind);
    if (read.status == ReadStatus::Empty) FileHandler::LogFailure(FileHandler::kToObjectError, path, "the file is empty");
    if (read.status == ReadStatus::Corrupt || read.status == ReadStatus::Empty) KeepBadCopy(path);
    return std::move(read.record);
}

}  // namespace BaseTool
