/*
 * Keeps a scroll position of 0 to 1 per axis and turns it into the anchored position of the
 * content. Each Update takes the position from the scroll bars that are set, then Apply moves the
 * content and hands the bars their handle size. Setters and drags go the other way and write to
 * the bar as well, as the next Update would otherwise bring the old value back.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/reflect/registry.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

Vec2 ScrollRect::Range() {
    RectTransform* c = content.get();
    if (!c) return {};
    GameObject* view = viewport ? viewport->gameObject() : gameObject();
    Vec2 viewSize = RectTransform::Resolve(view).size;
    Vec2 contentSize = c->resolved().size;
    // Content smaller than the view gives 0, not a negative range, so it stays at its start and
    // OnDrag skips that axis.
    return {std::max(0.0f, contentSize.x - viewSize.x), std::max(0.0f, contentSize.y - viewSize.y)};
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
    // Stored before the bar is told, so a listener on the bar's event already reads the new
    // position.
    position_.y = Clamp01(v);
    if (Scrollbar* s = verticalScrollbar.get()) s->setValue(position_.y);
    Apply();
}

void ScrollRect::setHorizontalNormalizedPosition(float v) {
    position_.x = Clamp01(v);
    if (Scrollbar* s = horizontalScrollbar.get()) s->setValue(position_.x);
    Apply();
}

void ScrollRect::Awake() {
    if (Scrollbar* s = verticalScrollbar.get()) position_.y = s->value();
    if (Scrollbar* s = horizontalScrollbar.get()) position_.x = s->value();
    Apply();
}

void ScrollRect::Update() {
    // The scroll bars are the source of the position when present.
    if (Scrollbar* s = verticalScrollbar.get()) position_.y = s->value();
    if (Scrollbar* s = horizontalScrollbar.get()) position_.x = s->value();
    Apply();
}

void ScrollRect::Apply() {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 range = Range();
    Vec2 p = c->anchoredPosition();
    // With content 500 high in a view of 200 the range is 300: position 1 gives y 0, position 0
    // moves the content up by 300. An axis that is switched off keeps the place it has.
    if (vertical) p.y = (1 - position_.y) * range.y;
    if (horizontal) p.x = -position_.x * range.x;
    c->setAnchoredPosition(p);
    GameObject* view = viewport ? viewport->gameObject() : gameObject();
    Vec2 viewSize = RectTransform::Resolve(view).size;
    Vec2 contentSize = c->resolved().size;
    // Content without height counts as fully visible, which also avoids dividing by zero.
    if (Scrollbar* s = verticalScrollbar.get()) s->size = contentSize.y > 0 ? Clamp01(viewSize.y / contentSize.y) : 1;
    if (Scrollbar* s = horizontalScrollbar.get()) s->size = contentSize.x > 0 ? Clamp01(viewSize.x / contentSize.x) : 1;
}

void ScrollRect::OnBeginDrag(PointerEventData&) {}

void ScrollRect::OnDrag(PointerEventData& e) {
    Canvas* canvas = Canvas::Of(gameObject());
    float s = canvas ? canvas->scale() : 1.0f;
    Vec2 range = Range();
    // Pixels become canvas units, then a share of the range. Dragging up 30 pixels at scale 2 with
    // range 300 lowers the position by 0.05, so the content rises 15 units and stays under the
    // pointer.
    if (vertical && range.y > 0) setVerticalNormalizedPosition(position_.y - e.delta.y / s / range.y);
    if (horizontal && range.x > 0) setHorizontalNormalizedPosition(position_.x - e.delta.x / s / range.x);
}

void ScrollRect::OnEndDrag(PointerEventData&) {}

MIMIC_REGISTER(ScrollRect) {
    type.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .field("verticalScrollbar", &ScrollRect::verticalScrollbar);
}

}  // namespace engine::ui
