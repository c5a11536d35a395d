#pragma once
// Pointer events for the interface: the mouse (id -1), touches (ids from 0) and scripted pointers.
// Positions are screen pixels from the bottom-left corner, y up.
#include <vector>

#include "engine/core/math.h"

namespace engine::input {

enum class PointerPhase { Down, Move, Up };

struct PointerInput {
    int id = -1;
    PointerPhase phase = PointerPhase::Move;
    Vec2 position;
    int button = 0;  // 0 left / primary, 1 right, 2 middle
};

inline constexpr int kMousePointerId = -1;

namespace Pointers {
void Queue(const PointerInput& e);
// The interface's event system drains the queue once a frame.
std::vector<PointerInput> Take();
void Clear();
// Screen pixels (y up) from the top-left pixel coordinates of windows and screenshots.
Vec2 FromTopLeft(Vec2 topLeft);
}  // namespace Pointers

}  // namespace engine::input
