#pragma once
// Index of templates by label and key, read once from the templates folder.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetCatalog {
public:
    static std::vector<std::string> PathsWithLabel(const std::string& label);
    // Path of the template with that key; empty when none.
    static std::string PathForKey(const std::string& key);
    static void Rescan();
};

}  // namespace engine
