#include "game/framework/file_handler.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace BaseTool {
namespace fs = std::filesystem;

void FileHandler::LogFailure(std::string_view fixedText, const fs::path& path, std::string_view failure) {
    engine::Log::Error(std::string(fixedText) + path.string() + "\n" + std::string(failure));
}

std::optional<std::string> FileHandler::ReadText(const fs::path& path, ReadStatus& status) {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found) {
        status = ReadStatus::Missing;
        return std::nullopt;
    }
    status = ReadStatus::Unreadable;
    if (ec) {
        LogFailure(kReadError, path, ec.message());
        return std::nullopt;
    }
    if (fs::is_directory(st)) {
        LogFailure(kReadError, path, std::make_error_code(std::errc::is_a_directory).message());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogFailure(kReadError, path, std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        LogFailure(kReadError, path, std::strerror(errno));
        return std::nullopt;
    }
    status = ReadStatus::Read;
    return std::move(text).str();
}

std::optional<std::string> FileHandler::ReadFile(const fs::path& path) {
    ReadStatus status = ReadStatus::Missing;
    return ReadText(path, status);
}

bool FileHandler::WriteFile(const fs::path& path, std::string_view content) {
    if (content.empty()) return false;
    return WriteText(path, content);
}

bool FileHandler::WriteText(const fs::path& path, std::string_view content) {
    fs::path temporary = path;
    temporary += ".tmp";
    std::error_code ignored;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            LogFailure(kWriteError, path, std::strerror(errno));
            return false;
        }
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.close();
        if (!out) {
            LogFailure(kWriteError, path, std::strerror(errno));
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        LogFailure(kWriteError, path, ec.message());
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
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
    if (oldContent.empty()) return;
    std::optional<std::string> text = ReadFile(filePath);
    if (!text) return;
    std::string result;
    bool changed = false;
    std::size_t from = 0;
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
