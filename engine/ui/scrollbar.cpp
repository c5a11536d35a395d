/*
 * Turns pointer drags and move events into a value of 0 to 1, and shows that value by setting the
 * handle's anchors within its parent. Changes through the setters pass through Set, which clamps,
 * rounds to steps, redraws the handle and then notifies if asked. A value loaded from data skips
 * that path, so Awake brings it into range without an event.
 */
#include "engine/ui/scrollbar.h"

#include <cmath>

#include "engine/reflect/registry.h"

namespace engine::ui {
namespace {
bool Horizontal(ScrollbarDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool Reversed(ScrollbarDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
float& Axis(Vec2& v, bool horizontal) { return horizontal ? v.x : v.y; }
}  // namespace

float Scrollbar::Stepped(float v) const {
    v = Clamp01(v);
    // With 5 steps, 0.3 * 4 = 1.2 rounds to 1 and gives 0.25. A count of 0 or 1 leaves the value
    // continuous, and 1 would divide by zero here.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    return v;
}

void Scrollbar::Set(float v, bool notify) {
    float next = Stepped(v);
    // The comparison is made after rounding, so a drag within one step fires nothing.
    if (next == valueData) return;
    valueData = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(valueData);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    const bool h = Horizontal(direction);
    float s = Clamp01(size);
    // The handle travels only the part of the track it does not cover: size 0.2 and value 0.5 give
    // anchors 0.4 to 0.6. Reversed directions count from the other end.
    float start = (Reversed(direction) ? 1 - valueData : valueData) * (1 - s);
    Vec2 lo{0, 0}, hi{1, 1};
    Axis(lo, h) = start;
    Axis(hi, h) = start + s;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
}

void Scrollbar::Awake() {
    Selectable::Awake();
    valueData = Stepped(valueData);
    UpdateVisuals();
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::DragTo(const PointerEventData& e) {
    // The pointer is measured in the handle's parent, the same rectangle that the handle's anchors
    // divide.
    GameObject* area = handleRect && handleRect->gameObject()->parent() ? handleRect->gameObject()->parent() : gameObject();
    Vec2 local;
    if (!RectTransform::ScreenPointToLocal(area, e.position, local)) return;
    ResolvedRect r = RectTransform::Resolve(area);
    const bool h = Horizontal(direction);
    float extent = h ? r.size.x : r.size.y;
    float min = h ? -r.pivot.x * r.size.x : -r.pivot.y * r.size.y;
    float travel = extent * (1 - Clamp01(size));
    // A handle that fills the track has nowhere to go, and travel is the divisor below.
    if (travel <= 0) return;
    // Puts the handle's centre under the pointer: with extent 100, size 0.2 and min -50, a pointer
    // at 0 gives (50 - 10) / 80 = 0.5. Results beyond the ends are clamped in Set.
    float n = ((h ? local.x : local.y) - min - extent * Clamp01(size) / 2) / travel;
    setValue(Reversed(direction) ? 1 - n : n);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerButton::Left && isActiveAndEnabled() && IsInteractable()) DragTo(e);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button == PointerButton::Left && isActiveAndEnabled() && IsInteractable()) DragTo(e);
}

void Scrollbar::OnMove(AxisEventData& e) {
    const bool h = Horizontal(direction);
    MoveDirection less = h ? MoveDirection::Left : MoveDirection::Down;
    MoveDirection more = h ? MoveDirection::Right : MoveDirection::Up;
    // The bar takes moves along its own axis only if navigation would search for a neighbour
    // there; with explicit links or no navigation they go on to Selectable.
    const bool free = navigation.mode == NavigationMode::Automatic ||
                      navigation.mode == (h ? NavigationMode::Horizontal : NavigationMode::Vertical);
    if (isActiveAndEnabled() && IsInteractable() && free && (e.moveDir == less || e.moveDir == more)) {
        // One move is one whole step, 0.25 with 5 steps, so rounding cannot swallow it.
        float step = numberOfSteps > 1 ? 1.0f / (numberOfSteps - 1) : 0.1f;
        float sign = Reversed(direction) ? -1.0f : 1.0f;
        setValue(valueData + (e.moveDir == more ? step : -step) * sign);
        // The event is used up even at the end of the track, so the selection stays on the bar.
        e.Use();
        return;
    }
    Selectable::OnMove(e);
}

MIMIC_REGISTER(Scrollbar) {
    type.base<Selectable>()
        .field("handleRect", &Scrollbar::handleRect)
        .field("direction", &Scrollbar::direction)
        .field("value", &Scrollbar::valueData)
        .field("size", &Scrollbar::size)
        .field("numberOfSteps", &Scrollbar::numberOfSteps)
        .field("onValueChanged", &Scrollbar::onValueChanged)
        .property("value", &Scrollbar::value, &Scrollbar::setValue);
}

}  // namespace engine::ui
