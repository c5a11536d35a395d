#pragma once
#include <filesystem>

#include "app/cli.h"

namespace app {
// The folder of the running executable itself (symlinks resolved), with a trailing separator.
std::filesystem::path ExecutableDir();
// The data folder: --data, else MIMIC_DATA, else the first of assets/ next to the executable,
// ../assets (the build tree) and ../share/mimic/assets (an installed prefix) that exists.
std::filesystem::path FindDataDir(const Options& options, const std::filesystem::path& exeDir);

// Sets up paths and the random source, loads the first scene and runs the loop; the exit code.
int Run(const Options& options);
}  // namespace app
