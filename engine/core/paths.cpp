/*
 * Keeps the two folders in function-local statics, each worked out from the environment on first
 * use and replaced by its setter. Later changes to the environment therefore have no effect. A
 * variable that is set but empty counts as unset. The getters return references to the stored
 * paths, so a later setter call changes what a held reference shows.
 */
#include "engine/core/paths.h"

#include <cstdlib>

namespace engine::Paths {
namespace {
std::filesystem::path& Data() {
    static std::filesystem::path dir = [] {
        if (const char* env = std::getenv("MIMIC_DATA"); env && *env) return std::filesystem::path(env);
        return std::filesystem::path("assets");
    }();
    return dir;
}
std::filesystem::path DefaultPersistent() {
    if (const char* env = std::getenv("MIMIC_PERSISTENT_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "mimic";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "mimic";
    // No folder of the player's own: a shared one under /tmp would mix several players' saves.
    return {};
}
std::filesystem::path& Persistent() {
    static std::filesystem::path dir = DefaultPersistent();
    return dir;
}
}  // namespace

const std::filesystem::path& DataDir() { return Data(); }
void SetDataDir(const std::filesystem::path& dir) { Data() = dir; }
const std::filesystem::path& PersistentDir() { return Persistent(); }
void SetPersistentDir(const std::filesystem::path& dir) { Persistent() = dir; }
std::string PersistentDataPath() {
    // "/a//" becomes "/a", but a lone "/" is kept, since stripping it would turn the root into an
    // empty path.
    std::string s = Persistent().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace engine::Paths
