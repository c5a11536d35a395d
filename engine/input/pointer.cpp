/*
 * One static queue holds pointer events in arrival order until they are taken or cleared.
 */
#include "engine/input/pointer.h"

#include "engine/render/backend.h"

namespace engine::input::Pointers {
namespace {
std::vector<PointerInput>& Q() {
    static std::vector<PointerInput> q;
    return q;
}
}  // namespace

void Queue(const PointerInput& e) { Q().push_back(e); }

std::vector<PointerInput> Take() {
    std::vector<PointerInput> out;
    // The swap empties the queue without copying its events.
    out.swap(Q());
    return out;
}

void Clear() { Q().clear(); }

Vec2 FromTopLeft(Vec2 p) { return {p.x, static_cast<float>(render::ScreenHeight()) - p.y}; }

}  // namespace engine::input::Pointers
