/*
 * Reads JSON from the data folder and builds templates from it. The template loader is registered
 * with the asset store during static initialisation, so a typed load of a path ends up in
 * LoadTemplateFile.
 */
#include "engine/assets/template.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/assets/asset_store.h"
#include "engine/core/paths.h"

namespace engine {

Json ReadDataJson(const std::string& path) {
    std::filesystem::path full = Paths::DataDir() / path;
    std::ifstream in(full, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open data file " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return ParseJson(ss.str());
    } catch (const Json::parse_error& e) {
        throw std::runtime_error(path + ": not valid JSON: " + e.what());
    }
}

std::shared_ptr<Template> LoadTemplateFile(const std::string& path) {
    Json j = ReadDataJson(path);
    auto t = std::make_shared<Template>();
    t->path = path;
    // Without a "root" member the whole document serves as the root object, so its key and labels
    // remain inside root as well.
    t->root = j.contains("root") ? j["root"] : j;
    if (!t->root.is_object()) throw std::runtime_error(path + ": a template's root must be an object");
    t->name = t->root.value("name", std::filesystem::path(path).stem().string());
    // Read from the top level, while the name comes from the root object. Both fall back to the
    // file stem, so templates/Boom.json gives Boom.
    t->key = j.value("key", std::filesystem::path(path).stem().string());
    if (j.contains("labels")) t->labels = j["labels"].get<std::vector<std::string>>();
    return t;
}

namespace {
[[maybe_unused]] const bool registered = [] {
    AssetStore::RegisterLoader<Template>(LoadTemplateFile);
    return true;
}();
}  // namespace

}  // namespace engine
