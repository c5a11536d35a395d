/*
 * Turns argv into an Options value and supplies the usage and version text. ParseArgs walks the
 * arguments once, left to right, and stops at the first bad one, leaving a message in the result's
 * error string; the options may then be half filled, so error has to be checked first. Numbers and
 * sizes go through strict helpers that accept a text only if they can use it whole. Nothing is
 * printed or opened here.
 */
#include "app/cli.h"

#include <charconv>
#include <string_view>

namespace app {
namespace {
// Succeeds only when from_chars consumes the whole text, so "12x" fails although 12 has already
// been written to out. Blanks, a leading '+' and values too large for T fail too, as does a minus
// sign when T is unsigned.
template <class T> bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
// "WxH" with both sides in 1..16384.
bool ParseSize(std::string_view text, int& w, int& h) {
    // Splits at the first 'x': "1920x1080" gives 1920 and 1080, while "1x2x3" fails because "2x3"
    // is no number. A missing side leaves an empty text, which ParseNumber refuses.
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 1 && h >= 1 &&
           w <= 16384 && h <= 16384;
}
}  // namespace

#ifndef MIMIC_VERSION
#define MIMIC_VERSION "unknown"
#endif
const char* VersionLine() { return "mimic " MIMIC_VERSION "\n"; }

const char* Usage() {
    return "usage: mimic [--headless] [--frames N] [--scene NAME] [--seed S] [--data DIR]\n"
           "             [--persistent DIR] [--screenshot FILE.png] [--input FILE.json] [--size WxH]\n"
           "             [--version] [--help]\n"
           "  --headless        run without a window (software drawing, no sound device)\n"
           "  --frames N        run N frames of fixed delta, then exit (N >= 0)\n"
           "  --scene NAME      start in scene NAME instead of the first scene\n"
           "  --seed S          seed the shared random source (unsigned integer)\n"
           "  --data DIR        read the game's data from DIR (default: assets next to the binary)\n"
           "  --persistent DIR  keep saves and settings in DIR (default: $XDG_DATA_HOME/mimic)\n"
           "  --screenshot FILE write the last frame to a PNG file\n"
           "  --input FILE      play an input script (actions, keys, pointers by frame);\n"
           "                    random:SEED presses, holds and points at random instead\n"
           "  --size WxH        window (or headless screen) size in pixels, e.g. 1920x1080\n"
           "  --version         print the version and exit\n"
           "In a window, F11 or Alt+Enter toggles fullscreen.\n";
}

ParseResult ParseArgs(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Captures i by reference and moves it on, so the loop does not read the value again as a
        // flag. The next argument is taken whatever it looks like: "--scene --headless" asks for a
        // scene called "--headless".
        auto value = [&](std::string_view flag) -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                r.error = std::string(flag) + " needs a value";
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--size") {
            auto v = value(a);
            if (!v) return r;
            if (!ParseSize(*v, o.width, o.height)) {
                r.error = "--size takes WIDTHxHEIGHT in pixels (1 to 16384 each), not '" + std::string(*v) + "'";
                return r;
            }
        } else if (a == "--frames") {
            auto v = value(a);
            if (!v) return r;
            // The sign test is needed because "-1" parses as an int, and a negative count means
            // "no limit" to Run.
            if (!ParseNumber(*v, o.frames) || o.frames < 0) {
                r.error = "--frames takes a whole number >= 0, not '" + std::string(*v) + "'";
                return r;
            }
        } else if (a == "--seed") {
            auto v = value(a);
            if (!v) return r;
            std::uint64_t s = 0;
            if (!ParseNumber(*v, s)) {
                r.error = "--seed takes an unsigned whole number, not '" + std::string(*v) + "'";
                return r;
            }
            // Held as an optional, so "--seed 0" still differs from no seed at all.
            o.seed = s;
        } else if (a == "--scene" || a == "--data" || a == "--persistent" || a == "--screenshot" ||
                   a == "--input") {
            auto v = value(a);
            if (!v) return r;
            if (v->empty()) {
                r.error = std::string(a) + " needs a non-empty value";
                return r;
            }
            // The last branch can only be --screenshot, since the condition above admits just
            // these five flags. A repeated flag overwrites the earlier value.
            std::string& target = a == "--scene" ? o.scene
                                : a == "--data"  ? o.dataDir
                                : a == "--persistent" ? o.persistentDir
                                : a == "--input"      ? o.inputScript
                                                      : o.screenshot;
            target = std::string(*v);
            std::uint64_t seed = 0;
            // Checked here because MonkeySeed in run.cpp returns nothing for a malformed seed, and
            // Run would then try "random:abc" as a script file. The 7 is the length of "random:".
            if (a == "--input" && v->starts_with("random:") && !ParseNumber(v->substr(7), seed)) {
                r.error = "--input random:SEED takes an unsigned whole number, not '" + std::string(v->substr(7)) + "'";
                return r;
            }
        } else {
            r.error = "unknown argument '" + std::string(a) + "'";
            return r;
        }
    }
    return r;
}

}  // namespace app
