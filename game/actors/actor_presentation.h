#pragma once
// The actors' calls into the scene's effect service and speech bubbles, kept in one place.
// Without the service in the scene they do nothing.
#include <string>

#include "engine/core/game_object.h"

namespace ActorPresentation {

// The stun effect at `position`, attached to `parent`; none when it cannot be shown.
engine::GameObject* ShowVertigoEffect(engine::Vec3 position, engine::GameObject* parent);
// A speech bubble with `text` at `offset` above `parent`.
void SayLine(const std::string& text, engine::Vec3 offset, engine::GameObject* parent);

}  // namespace ActorPresentation
