#pragma once
// Every saved file goes through here. Failures to read, parse, convert or write become one error
// line (fixed text, path, newline, failure) and no result; a missing file is no failure and logs
// nothing. Files are replaced through a temporary file and a rename, so a failed write never
// leaves half a file behind.
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/file_read.h"
#include "engine/reflect/json.h"
#include "game/framework/record_json.h"

namespace BaseTool {

enum class ReadStatus {
    Read,        // a record was read
    Missing,     // no file at the path
    Empty,       // the file holds no text
    Unreadable,  // the file exists but cannot be read: not a regular file, over its cap, no access (logged)
    Corrupt,     // the text is not the JSON form of the record (logged)
};

template <class T>
struct RecordRead {
    std::optional<T> record;
    ReadStatus status = ReadStatus::Missing;
};

class FileHandler {
public:
    FileHandler() = delete;

    static constexpr std::string_view kReadError = "Error occured when trying to Read File:";
    static constexpr std::string_view kWriteError = "Error occured when trying to Write File:";
    static constexpr std::string_view kToObjectError = "Err When try to Convert json to object:";
    static constexpr std::string_view kToJsonError = "Err When try to Convert object to json:";

    // The player's files are saves unless told otherwise: a kind sets the largest file read.
    static constexpr engine::FileKind kDefaultKind = engine::FileKind::Save;

    // The whole file; none when there is no file or it cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path, engine::FileKind kind = kDefaultKind);
    // Empty content writes nothing, so an existing file keeps its old content. The folder must exist.
    static bool WriteFile(const std::filesystem::path& path, std::string_view content);

    template <RecordJson::IsRecord T>
    static std::optional<T> ReadFile(const std::filesystem::path& path, engine::FileKind kind = kDefaultKind) {
        return ReadRecord<T>(path, kind).record;
    }
    // As ReadFile, telling also why nothing was read.
    template <RecordJson::IsRecord T>
    static RecordRead<T> ReadRecord(const std::filesystem::path& path, engine::FileKind kind = kDefaultKind) {
        ReadStatus status = ReadStatus::Missing;
        std::optional<std::string> text = ReadText(path, kind, status);
        if (!text) return {std::nullopt, status};
        if (text->empty()) return {std::nullopt, ReadStatus::Empty};
        try {
            return {engine::ParseJson(*text).template get<T>(), ReadStatus::Read};
        } catch (const std::exception& e) {
            LogFailure(kToObjectError, path, e.what());
            return {std::nullopt, ReadStatus::Corrupt};
        }
    }
    // Creates the folder when missing; does nothing for an empty path or one without a folder part.
    template <RecordJson::IsRecord T>
    static bool WriteFile(const std::filesystem::path& path, const T& record) {
        if (path.empty() || !path.has_parent_path()) return false;
        if (!CreateFolderFor(path)) return false;
        std::optional<std::string> text = RecordText(path, record);
        return text && WriteFile(path, *text);
    }
    // The record's JSON text as written to path; none, with the conversion's error line, when it fails.
    template <RecordJson::IsRecord T>
    static std::optional<std::string> RecordText(const std::filesystem::path& path, const T& record) {
        try {
            RecordJson::Json j = record;
            return j.dump(4);
        } catch (const std::exception& e) {
            LogFailure(kToJsonError, path, e.what());
            return std::nullopt;
        }
    }

    // The two halves of a write, for callers that replace several files together: the content goes
    // to "<file>.tmp" and to the disk, then the rename puts it in place. Each logs its failure; a
    // failed WriteTemporary leaves no temporary file.
    static bool WriteTemporary(const std::filesystem::path& path, std::string_view content);
    static bool CommitTemporary(const std::filesystem::path& path);
    // Removes the file and flushes its folder, so the removal is on the disk before what follows.
    // A missing file is no failure.
    static bool RemoveDurably(const std::filesystem::path& path);
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
    static bool CreateFolderFor(const std::filesystem::path& path);

    // Removes the "<file>.tmp" files a write that was killed before its rename left in folder.
    static void RemoveTemporaryFiles(const std::filesystem::path& folder);

    // Replaces every occurrence of oldContent; an empty oldContent or a missing file changes nothing.
    static void ReplaceContent(const std::filesystem::path& filePath, std::string_view oldContent,
                               std::string_view newContent);

    static void LogFailure(std::string_view fixedText, const std::filesystem::path& path, std::string_view failure);

private:
    static std::optional<std::string> ReadText(const std::filesystem::path& path, engine::FileKind kind, ReadStatus& status);
    static bool WriteText(const std::filesystem::path& path, std::string_view content);
};

}  // namespace BaseTool
