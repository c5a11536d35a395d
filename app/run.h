#pragma once
#include <filesystem>

#include "app/cli.h"

namespace app {
// Sets up paths and the random source, loads the first scene and runs the loop; the exit code.
int Run(const Options& options, const std::filesystem::path& exeDir);
}  // namespace app
