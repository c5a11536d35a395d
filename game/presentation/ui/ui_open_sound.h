#pragma once
// The interface's open sound, played by pop effects that ask for it. The audio service installs
// the player (AudioManager::playUIAudio with its openUI clip); until then opening is silent.
#include <functional>

namespace UIOpenSound {
void Set(std::function<void()> player);
// The player now installed (tests put it back after replacing it).
std::function<void()> Get();
void Play();
}  // namespace UIOpenSound
