#pragma once
// Stacks the active children of its object from the top down (vertical) or from the left
// (horizontal), with padding and spacing, each child keeping its own height (or width). It can
// stretch the children across and grow its own rectangle to fit them (for lists and rows copied
// at run time). Applied every frame before the interface is used and drawn, deepest groups first.
#include "engine/core/component.h"

namespace engine::ui {

class LayoutGroup : public Component {
public:
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    float spacing = 0;
    bool childForceExpand = true;  // children stretch across the group
    bool fitToContent = false;     // the group's own size follows its children

    LayoutGroup() { ++live_; }
    ~LayoutGroup() override { --live_; }
    virtual bool vertical() const = 0;
    void Apply();
    static void ApplyAll();

private:
    static inline int live_ = 0;  // a frame without any skips the scene walk
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    bool vertical() const override { return true; }
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    bool vertical() const override { return false; }
};

}  // namespace engine::ui
