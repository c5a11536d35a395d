#include "game/actors/actor_presentation.h"

namespace ActorPresentation {

engine::GameObject* ShowVertigoEffect(engine::Vec3 position, engine::GameObject* parent) {
    (void)position;
    (void)parent;
    return nullptr;
}

void SayLine(const std::string& text, engine::Vec3 offset, engine::GameObject* parent) {
    (void)text;
    (void)offset;
    (void)parent;
}

}  // namespace ActorPresentation
