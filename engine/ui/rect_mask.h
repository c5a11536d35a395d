#pragma once
// Clips what its object's children draw (and where the pointer hits them) to its rectangle.
#include "engine/core/component.h"

namespace engine::ui {

class RectMask2D : public Component {};

}  // namespace engine::ui
