#pragma once
// A scrolling view: its content rectangle moves inside the viewport (the object's own rectangle
// unless set). Scroll bars drive it and show its position; dragging the content scrolls too.
// Vertical position 1 shows the top of the content, 0 its bottom.
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace engine::ui {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;

    float verticalNormalizedPosition() const { return position_.y; }
    void setVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const { return position_.x; }
    void setHorizontalNormalizedPosition(float v);

    void Awake() override;
    void Update() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    // Brings the content and the scroll bars in line with the position (also each frame).
    void Apply();

private:
    Vec2 Range();
    Vec2 position_{0, 1};
};

}  // namespace engine::ui
