#pragma once
// Typed assets by path, loaded once and shared. Each asset kind registers its loader.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class AssetStore {
public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& path)>;
    // Registers how assets of type T are read from a path under the data folder.
    template <class T> static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string&)> load) {
        RegisterUntyped(typeid(T), [load](const std::string& p) { return std::static_pointer_cast<void>(load(p)); });
    }
    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadUntyped(typeid(T), path));
    }
    static void RegisterUntyped(std::type_index type, Loader loader);
    static bool HasLoader(std::type_index type);
    // Cached; null (with an error line) when the asset cannot be loaded.
    static std::shared_ptr<void> LoadUntyped(std::type_index type, const std::string& path);
    static void ClearCache();
};

}  // namespace engine
