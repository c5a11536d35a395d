#pragma once
// Stands in for the level driver until it is merged: same declaration, drives nothing.
#include <string>

namespace e2e {
struct DriveResult {
    bool ok;
    std::string why;
    int frames;
};
DriveResult DriveLevel(int frameBudget);
inline constexpr bool kLevelDriverIsStub = true;
}  // namespace e2e
