#pragma once
// The command line of build/mimic.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    int frames = -1;  // -1: until the window closes
    std::string scene;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string persistentDir;
    std::string screenshot;
    std::string inputScript;  // an input script played from the first frame
    int width = 0, height = 0;  // --size: window or off-screen pixels; 0: the default
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseArgs(int argc, const char* const* argv);
const char* Usage();
// "mimic <version>"
const char* VersionLine();

}  // namespace app
