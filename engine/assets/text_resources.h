#pragma once
// Read-only text resources, loaded a folder at a time from the data folder.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextResource {
    std::string name;  // file name without extension
    std::string text;  // whole file, bytes as stored
    std::filesystem::path path;  // where it was read from
    std::string error;  // why it could not be read (not a regular file, over its cap, ...); empty when read
};

// Every regular file directly in DataDir()/folder, ordered by file name, each read within the text
// table cap; an entry named *.txt that is no regular file (a directory, a device, a FIFO) or cannot be
// read is listed too, with its error and no text. A missing folder gives none.
std::vector<TextResource> LoadTextFolder(std::string_view folder);

}  // namespace engine
