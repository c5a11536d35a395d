/*
 * Fails every drive at once with a fixed reason and zero frames.
 */
#include "tests/e2e/level_driver_stub.h"

namespace e2e {
DriveResult DriveLevel(int) { return {false, "the level driver is not merged yet", 0}; }
}  // namespace e2e
