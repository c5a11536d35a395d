#include "game/framework/bad_copy.h"

#include <system_error>

#include "engine/core/log.h"

namespace BaseTool {

void KeepBadCopy(const std::filesystem::path& path) {
    std::filesystem::path bad = path;
    bad += ".bad";
    std::error_code ec;
    std::filesystem::copy_file(path, bad, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        engine::Log::Error("Could not keep the unusable file " + path.string() + " as " + bad.string() + "\n" +
                           ec.message());
    else
        engine::Log::Warning("Kept the unusable file " + path.string() + " as " + bad.string());
}

}  // namespace BaseTool
