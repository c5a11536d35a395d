/*
 * Answers lookups by label and by key from an index built by reading the .json files below the
 * templates folder. Both lookups call Scan first, which returns at once while the index matches
 * the present data folder. Rescan only clears a flag, so the rebuild waits for the next lookup.
 */
#include "engine/assets/catalog.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace engine {
namespace {
struct Index {
    bool scanned = false;
    std::filesystem::path dataDir;
    std::map<std::string, std::vector<std::string>> byLabel;
    std::map<std::string, std::string> byKey;
};
Index& I() {
    static Index i;
    return i;
}
void Scan() {
    Index& idx = I();
    if (idx.scanned && idx.dataDir == Paths::DataDir()) return;
    idx = Index{};
    // Set before the folder is checked, so a missing folder gives an empty index that stands until
    // Rescan or a change of data folder.
    idx.scanned = true;
    idx.dataDir = Paths::DataDir();
    namespace fs = std::filesystem;
    fs::path dir = Paths::DataDir() / "templates";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified. Sorting fixes the order of paths under a label and which
    // file wins a shared key: with a.json and b.json both keyed Boom, b.json is kept.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::string rel = fs::relative(f, Paths::DataDir()).generic_string();
        try {
            Json j = ReadDataJson(rel);
            std::string key = j.value("key", f.stem().string());
            idx.byKey[key] = rel;
            if (j.contains("labels"))
                for (auto& l : j["labels"]) idx.byLabel[l.get<std::string>()].push_back(rel);
        } catch (const std::exception& e) {
            Log::Error(std::string("Template index: ") + e.what());
        }
    }
}
}  // namespace

std::vector<std::string> AssetCatalog::PathsWithLabel(const std::string& label) {
    Scan();
    auto it = I().byLabel.find(label);
    return it == I().byLabel.end() ? std::vector<std::string>{} : it->second;
}

std::string AssetCatalog::PathForKey(const std::string& key) {
    Scan();
    auto it = I().byKey.find(key);
    return it == I().byKey.end() ? std::string() : it->second;
}

void AssetCatalog::Rescan() { I().scanned = false; }

}  // namespace engine
