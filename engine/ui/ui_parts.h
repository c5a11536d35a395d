#pragma once
// Base of the interface components that layout, drawing and raycasts look for on every object of
// a canvas each frame. They register themselves, so finding them on an object costs one table
// look-up per component instead of a type test per component and wanted type.
#include "engine/core/component.h"

namespace engine::ui {

class RectTransform;
class Graphic;
class CanvasGroup;
class RectMask2D;
class Canvas;

class UIPart : public Component {
public:
    enum Kind : unsigned { kRect = 1, kGraphic = 2, kGroup = 4, kMask = 8, kCanvas = 16 };
    unsigned uiKind() const { return kind_; }

protected:
    explicit UIPart(Kind kind);
    ~UIPart() override;

private:
    Kind kind_;
};

// The interface parts of one object (in component order; destroyed ones left out).
struct Parts {
    static constexpr int kMax = 4;
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    RectMask2D* mask = nullptr;
    Graphic* graphics[kMax] = {};
    int graphicCount = 0;
    CanvasGroup* groups[kMax] = {};
    int groupCount = 0;
};
Parts PartsOf(const GameObject* o);

}  // namespace engine::ui
