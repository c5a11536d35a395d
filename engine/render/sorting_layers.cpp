/*
 * Keeps one table of layer names, read from layers.json when a lookup first needs it, and converts
 * between a name and its signed distance from "Default". Lookups go through Current(), which reads
 * the file again once the table is stale or the data folder has changed. ValueOf leaves its output
 * alone on failure, and the field reader and the setter rely on that to keep the old layer.
 */
#include "engine/render/sorting_layers.h"

#include <string>

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/loop.h"
#include "engine/core/paths.h"
#include "engine/reflect/json.h"

namespace engine {
namespace {
struct Table {
    std::vector<std::string> names{"Default"};
    int defaultIndex = 0;
    bool stale = true;
    std::string loadedFrom;
};
// A function-local static is built on first call, so code running during static initialisation can
// use it too.
Table& T() {
    static Table t;
    return t;
}

// Initialising this constant registers the hook at program start; a loop reset then only marks the
// table, and the next lookup does the reading.
[[maybe_unused]] const bool hooked = [] {
    Loop::AddResetHook([] { T().stale = true; });
    return true;
}();

Table& Current() {
    Table& t = T();
    if (!t.stale && t.loadedFrom == Paths::DataDir().native()) return t;
    // Marked fresh before the read, so a missing or broken file is tried and logged once, not on
    // each lookup.
    t.stale = false;
    t.loadedFrom = Paths::DataDir().native();
    t.names = {"Default"};
    t.defaultIndex = 0;
    auto path = Paths::DataDir() / "layers.json";
    FileRead read = ReadWholeFile(path, FileKind::Data);
    if (read.status == FileRead::Status::Missing) return t;
    if (!read) {
        Log::Error("Cannot read the sorting layers " + path.string() + ": " + read.error + "; only \"Default\" is used");
        return t;
    }
    try {
        Json doc = ParseJson(read.text);
        if (!doc.contains("sortingLayers")) return t;
        // Parsed into a local list: an entry that is not a string throws, and the table still
        // holds just "Default".
        std::vector<std::string> names;
        for (auto& n : doc.at("sortingLayers")) names.push_back(n.get<std::string>());
        int at = -1;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == "Default") at = static_cast<int>(i);
        if (at < 0) {
            Log::Error(path.string() + ": sortingLayers: the list has no \"Default\"; it goes first");
            names.insert(names.begin(), "Default");
            at = 0;
        }
        t.names = std::move(names);
        t.defaultIndex = at;
    } catch (const std::exception& e) {
        Log::Error(path.string() + ": sortingLayers: " + e.what());
    }
    return t;
}
}  // namespace

bool SortingLayers::ValueOf(std::string_view name, int& value) {
    const Table& t = Current();
    for (std::size_t i = 0; i < t.names.size(); ++i)
        if (t.names[i] == name) {
            // With Floor, Default, Effect, UI the default index is 1, so Floor gives 0 - 1 = -1
            // and UI gives 3 - 1 = 2.
            value = static_cast<int>(i) - t.defaultIndex;
            return true;
        }
    return false;
}

std::string SortingLayers::NameOf(int value) {
    const Table& t = Current();
    int index = value + t.defaultIndex;
    return index >= 0 && index < static_cast<int>(t.names.size()) ? t.names[static_cast<std::size_t>(index)] : std::string();
}

// The reference is to the shared table, whose contents are replaced by a later re-read; copy the
// list to keep it.
const std::vector<std::string>& SortingLayers::Names() { return Current().names; }

void SortingLayers::MarkStale() { T().stale = true; }

void SortingLayerNameIO::Read(int& layer, const Json& j, LoadContext& ctx) {
    std::string name = j.get<std::string>();
    if (!SortingLayers::ValueOf(name, layer)) ctx.Error("unknown sorting layer '" + name + "'");
}

bool SortingLayerNameIO::FromArg(int& layer, const Arg& a) {
    return a.kind == ArgKind::String && SortingLayers::ValueOf(a.s, layer);
}

void SetSortingLayerByName(int& layer, std::string_view name, const std::string& who) {
    if (!SortingLayers::ValueOf(name, layer))
        Log::Error("Unknown sorting layer '" + std::string(name) + "' for " + who + "; its layer stays " +
                   SortingLayers::NameOf(layer));
}

}  // namespace engine
