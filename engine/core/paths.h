#pragma once
// Where the read-only designers' data and the player's persistent files live.
#include <filesystem>

namespace engine::Paths {

// The read-only data folder (assets/). Set by the app from --data, MIMIC_DATA or the executable's place.
const std::filesystem::path& DataDir();
void SetDataDir(const std::filesystem::path& dir);

// The persistent folder: --persistent, else MIMIC_PERSISTENT_DIR, else $XDG_DATA_HOME/mimic,
// else ~/.local/share/mimic; empty when none of these is set (the app then refuses to start).
const std::filesystem::path& PersistentDir();
void SetPersistentDir(const std::filesystem::path& dir);
// The persistent folder as text without a trailing slash, as the game joins it.
std::string PersistentDataPath();

}  // namespace engine::Paths
