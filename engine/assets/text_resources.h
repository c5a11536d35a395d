#pragma once
// Read-only text resources, loaded a folder at a time from the data folder.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextResource {
    std::string name;  // file name without extension
    std::string text;  // whole file, bytes as stored
};

// Every regular file directly in DataDir()/folder, ordered by file name. A missing folder gives none.
std::vector<TextResource> LoadTextFolder(std::string_view folder);

}  // namespace engine
