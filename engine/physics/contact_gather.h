#pragma once
// Collects the collider pairs that touch after a step: solid pairs from Box2D's contacts, trigger
// pairs by testing each trigger's shapes against what its box overlaps. A pair needs a dynamic or
// kinematic body on one side, two different bodies and layers that collide.
#include <vector>

#include <box2d/b2_world.h>

#include "engine/physics/contact_tracker.h"

namespace engine {

std::vector<ObservedContact> GatherContacts(b2World& world, const std::vector<Collider2D*>& colliders);

}  // namespace engine
