#pragma once
// Reading a player's file that cannot be used: it is kept beside itself as <file>.bad before the
// caller falls back to defaults, so the next save does not destroy the only copy of it.
#include <filesystem>
#include <optional>

#include "game/framework/file_handler.h"

namespace BaseTool {

// Copies path to path.bad (replacing an older one) and logs where it went.
void KeepBadCopy(const std::filesystem::path& path);

template <RecordJson::IsRecord T>
std::optional<T> ReadRecordKeepingBadCopy(const std::filesystem::path& path) {
    RecordRead<T> read = FileHandler::ReadRecord<T>(path);
    if (read.status == ReadStatus::Unreadable || read.status == ReadStatus::Corrupt) KeepBadCopy(path);
    return std::move(read.record);
}

}  // namespace BaseTool
