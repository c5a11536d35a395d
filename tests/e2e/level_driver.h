#pragma once
// Plays a generated level the way a player would: every few frames it writes stick, attack, skill
// and lock-on input into a gamepad of its own (and Enter on the keyboard for a level-up card or a
// notice), steering along a breadth-first path over the level's floor cells to the monsters in the
// way, into the boss room, at the boss and out through the exit. It reads the world only to choose
// where to steer and to report; it never moves, hurts or loads anything itself.
// With MIMIC_E2E_TRACE set it writes a line of what it steers at every couple of seconds to stderr.
#include <functional>
#include <string>

namespace e2e {

struct DriveResult {
    bool ok = false;
    // On failure: what was reached, at which frame, and where the hero stood.
    std::string why;
    int frames = 0;
};

// Steps frames until the level that is loaded (or loading) when it is called has been left by its
// exit, or until frameBudget frames have passed. The hero dying, the level never appearing or the
// budget running out are failures.
DriveResult DriveLevel(int frameBudget);

// Moments a caller may want to look at (a screenshot, say): "fight" at the first swing at a
// monster, "boss" at the first swing at the boss. Each is told once per drive.
using DriveMoment = std::function<void(const std::string& moment)>;
DriveResult DriveLevel(int frameBudget, const DriveMoment& onMoment);

}  // namespace e2e
