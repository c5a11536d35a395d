/*
 * Reads the entries of one data subfolder into memory, in path order. A failed read is recorded in
 * that entry's error, so the remaining files are still loaded.
 */
#include "engine/assets/text_resources.h"

#include <algorithm>

#include "engine/core/file_read.h"
#include "engine/core/paths.h"

namespace engine {

std::vector<TextResource> LoadTextFolder(std::string_view folder) {
    namespace fs = std::filesystem;
    std::vector<TextResource> out;
    fs::path dir = Paths::DataDir() / fs::path(std::string(folder));
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<fs::path> files;
    // The error_code overloads end the walk on a failure instead of throwing. typeError is
    // separate so that a failed type query on one entry does not stop the loop through ec.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) || it->path().extension() == ".txt") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        TextResource resource{f.stem().string(), {}, f, {}};
        FileRead read = ReadWholeFile(f, FileKind::TextTable);
        if (read)
            resource.text = std::move(read.text);
        else
            resource.error = read.status == FileRead::Status::Missing ? "no such file" : read.error;
        out.push_back(std::move(resource));
    }
    return out;
}

}  // namespace engine
