#pragma once
// The one way the game reads a whole file. Only a regular file is read (a directory, a device such
// as /dev/zero or a FIFO is refused without waiting on it), and only up to a cap fit for what the
// file is, so a hostile file can neither hang the start nor grow the process without bound.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What a file is, and so how large it may be.
enum class FileKind {
    Settings,   // the player's settings files: a few hundred bytes
    Save,       // a save slot's record or summary
    TextTable,  // one text table of one language
    Data,       // designers' JSON data: scenes, templates, assets, input scripts
    Media,      // pictures, sounds, fonts
};

std::size_t FileCap(FileKind kind);
// "settings file", "save file", ...: how error lines name the kind.
std::string_view FileKindName(FileKind kind);

struct FileRead {
    enum class Status { Read, Missing, Refused };
    Status status = Status::Missing;
    std::string text;   // the content when read
    std::string error;  // why it was refused: the cause, without the path
    explicit operator bool() const { return status == Status::Read; }
};

// Reads the whole file when it is a regular file no larger than the kind's cap. A missing file is
// Missing (no error); anything else that stops the read is Refused with its cause. Logs nothing.
FileRead ReadWholeFile(const std::filesystem::path& path, FileKind kind);
FileRead ReadWholeFile(const std::filesystem::path& path, std::size_t cap);

// For files handed to a library by path (pictures, sounds, fonts): the cause when the path is not
// a regular file within the cap, none when it may be opened.
std::optional<std::string> CheckReadableFile(const std::filesystem::path& path, FileKind kind);

}  // namespace engine
