/*
 * Takes the layer number from a collider's object and leaves the bit test to the header's
 * overload.
 */
#include "game/framework/layer_util.h"

#include "engine/physics/collider2d.h"

namespace BaseTool {

bool LayerUtil::Contains(std::int32_t mask, const engine::Collider2D* collider) {
    if (!collider || !collider->gameObject()) return false;
    return Contains(mask, collider->gameObject()->layer());
}

}  // namespace BaseTool
