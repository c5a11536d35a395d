/*
 * Turns JSON files under the data folder into templates. ReadDataJson reads and parses a file, and
 * LoadTemplateFile builds a Template from the result. AssetStore reaches the latter through a
 * loader registered during static initialisation.
 */
#include "engine/assets/template.h"

#include <stdexcept>

#include "engine/assets/asset_store.h"
#include "engine/core/file_read.h"
#include "engine/core/paths.h"

namespace engine {

Json ReadDataJson(const std::string& path) {
    std::filesystem::path full = Paths::DataDir() / path;
    FileRead read = ReadWholeFile(full, FileKind::Data);
    if (read.status == FileRead::Status::Missing) throw std::runtime_error("cannot read data file " + path + ": no such file");
    if (!read) throw std::runtime_error("cannot read data file " + path + ": " + read.error);
    // Json::parse_error derives from Json::exception, so its handler has to stay first or the
    // broader one would take syntax errors too.
    try {
        return ParseJson(read.text);
    } catch (const Json::parse_error& e) {
        throw std::runtime_error(path + ": not valid JSON: " + e.what());
    } catch (const Json::exception& e) {
        // A number beyond a double's range (1e999) fails the parse without being a syntax error.
        throw std::runtime_error(path + ": cannot be read as JSON: " + e.what());
    }
}

std::shared_ptr<Template> LoadTemplateFile(const std::string& path) {
    Json j = ReadDataJson(path);
    auto t = std::make_shared<Template>();
    t->path = path;
    t->root = j.contains("root") ? j["root"] : j;
    // Must precede the value() calls, which throw a type error without the path on a non-object. A
    // file holding a bare array also stops here, because contains() is false for it.
    if (!t->root.is_object()) throw std::runtime_error(path + ": a template's root must be an object");
    t->name = t->root.value("name", std::filesystem::path(path).stem().string());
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
