#pragma once
// Clips what its object's children draw (and where the pointer hits them) to its rectangle.
#include "engine/ui/ui_parts.h"

namespace engine::ui {

class RectMask2D : public UIPart {
public:
    RectMask2D() : UIPart(kMask) {}
};

}  // namespace engine::ui
