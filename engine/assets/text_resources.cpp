/*
 * Reads the files of one folder whole into memory, in sorted path order, so callers get the same
 * sequence whatever order the file system lists them in.
 */
#include "engine/assets/text_resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace engine {

std::vector<TextResource> LoadTextFolder(std::string_view folder) {
    namespace fs = std::filesystem;
    std::vector<TextResource> out;
    fs::path dir = Paths::DataDir() / fs::path(std::string(folder));
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        // Binary mode prevents line-ending translation on Windows.
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            // An unreadable file is logged and left out, so the result can hold fewer entries than
            // the folder has files.
            Log::Error("Cannot read text resource " + f.string());
            continue;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        out.push_back({f.stem().string(), ss.str()});
    }
    return out;
}

}  // namespace engine
