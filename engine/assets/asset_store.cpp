/*
 * Keeps a program-wide map of loaders by type and a cache of their results by type and path. A
 * load tries the cache first, then runs the type's loader and stores what it returns.
 */
#include "engine/assets/asset_store.h"

#include <map>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {
namespace {
struct Store {
    std::unordered_map<std::type_index, AssetStore::Loader> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
};
// Built on first use, so loaders registered during static initialisation in other source files
// find it ready.
Store& S() {
    static Store s;
    return s;
}
}  // namespace

void AssetStore::RegisterUntyped(std::type_index type, Loader loader) { S().loaders[type] = std::move(loader); }
bool AssetStore::HasLoader(std::type_index type) { return S().loaders.count(type) > 0; }

std::shared_ptr<void> AssetStore::LoadUntyped(std::type_index type, const std::string& path) {
    auto key = std::make_pair(type, path);
    if (auto it = S().cache.find(key); it != S().cache.end()) return it->second;
    auto loader = S().loaders.find(type);
    if (loader == S().loaders.end()) {
        Log::Error("No loader for assets of type " + Demangle(type.name()) + " (asset " + path + ")");
        return nullptr;
    }
    std::shared_ptr<void> asset = loader->second(path);
    // Null is not stored, so the next request for that path runs the loader again.
    if (asset) S().cache[key] = asset;
    return asset;
}

void AssetStore::ClearCache() { S().cache.clear(); }

}  // namespace engine
