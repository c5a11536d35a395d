/*
 * Keeps one replaceable player callback behind a function-local static; with an empty one, Play
 * does nothing.
 */
#include "game/presentation/ui/ui_open_sound.h"

#include <utility>

namespace UIOpenSound {
namespace {
std::function<void()>& Player() {
    static std::function<void()> p;
    return p;
}
}  // namespace

void Set(std::function<void()> player) { Player() = std::move(player); }
std::function<void()> Get() { return Player(); }

void Play() {
    if (Player()) Player()();
}
}  // namespace UIOpenSound
