/*
 * Runs MIMIC_BINARY through the shell, waits for it to end, then gathers its exit code, its output
 * and facts about the saved picture into a ShotResult. If the picture can't be read or converted,
 * the exit code and log still come back, with loaded left false.
 */
#pragma once
// Runs the game binary headless on one scene with a screenshot, and reads the picture back.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/world_fixture.h"

namespace testing_support {

struct ShotResult {
    int exitCode = -1;
    std::string log;
    std::string png;
    bool loaded = false;
    int width = 0, height = 0;
    std::size_t colours = 0;  // distinct colours on a 2-pixel grid
};

inline ShotResult RunAndShoot(const std::string& scene, int frames, const std::string& extraArgs = "") {
    ShotResult r;
    // ScratchDir empties the folder, so a picture from an earlier run can't pass for this one. A
    // second call for the same scene in one test erases the first call's files.
    auto dir = ScratchDir("shot-" + scene);
    r.png = (dir / (scene + ".png")).string();
    std::string cmd = std::string(MIMIC_BINARY) + " --headless --frames " + std::to_string(frames) + " --scene " + scene +
                      " --data " + MIMIC_ASSETS_DIR + " --persistent " + (dir / "persistent").string() +
                      " --screenshot " + r.png + " " + extraArgs + " >" + (dir / "log.txt").string() + " 2>&1";
    r.exitCode = WEXITSTATUS(std::system(cmd.c_str()));
    std::ifstream log(dir / "log.txt");
    r.log.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    SDL_Surface* raw = IMG_Load(r.png.c_str());
    if (!raw) return r;
    // A fixed format of 4 bytes per pixel lets the loop read each pixel as one 32-bit value,
    // whatever the PNG held.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!shot) return r;
    r.loaded = true;
    r.width = shot->w;
    r.height = shot->h;
    std::set<std::uint32_t> colours;
    SDL_LockSurface(shot);
    // A 160x90 picture gives 80 x 45 = 3600 samples. Rows are found by pitch because they may be
    // padded.
    for (int y = 0; y < shot->h; y += 2)
        for (int x = 0; x < shot->w; x += 2)
            colours.insert(*reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(shot->pixels) +
                                                                 y * shot->pitch + x * 4));
    SDL_UnlockSurface(shot);
    SDL_FreeSurface(shot);
    r.colours = colours.size();
    return r;
}

}  // namespace testing_support
