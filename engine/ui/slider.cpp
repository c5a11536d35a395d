/*
 * Turns pointer positions and direction moves into a value and shows that value by moving the
 * anchors of the fill and the handle. Press and drag become a fraction from 0 to 1 in DragTo, a
 * move adds a step, and both end in Set, which clamps, drops an unchanged value, refreshes the
 * visuals and then raises the event. Awake clamps the loaded value without going through Set, so
 * no listener hears of it.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/reflect/registry.h"
#include "engine/ui/image.h"

namespace engine::ui {
namespace {
bool Horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
float& Axis(Vec2& v, bool horizontal) { return horizontal ? v.x : v.y; }
}  // namespace

// The bounds are put in order first, so minValue may lie above maxValue. From 0 to 10 with whole
// numbers, 12.3 gives 10 and 3.6 gives 4.
float Slider::Clamped(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    // A range of almost no width would mean dividing by zero, so it counts as position 0.
    if (std::abs(maxValue - minValue) < 1e-6f) return 0;
    return Clamp01((valueData - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float n) { setValue(Lerp(minValue, maxValue, Clamp01(n))); }

void Slider::setMinValue(float v) {
    minValue = v;
    // Set returns early when the value still fits the new range, yet its fraction has changed: 5
    // sits at 0.5 in 0..10 but at 0 in 5..10. Hence the separate refresh below.
    Set(valueData, true);
    UpdateVisuals();
}

void Slider::setMaxValue(float v) {
    maxValue = v;
    Set(valueData, true);
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    float next = Clamped(v);
    // The new value is stored before the event goes out, so a listener that sets the same value
    // again stops here instead of recursing.
    if (next == valueData) return;
    valueData = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(valueData);
}

void Slider::UpdateVisuals() {
    const bool h = Horizontal(direction), rev = Reversed(direction);
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        auto* image = fill->GetComponent<Image>();
        // A filled image keeps its full anchors and shows the value by fillAmount. Other fills are
        // cut by one anchor: at n = 0.25 a reversed slider spans 0.75 to 1.
        if (image && image->type == ImageType::Filled)
            image->fillAmount = n;
        else if (rev)
            Axis(lo, h) = 1 - n;
        else
            Axis(hi, h) = n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        // Equal anchors pin the handle to one point along the slider, while across it they still
        // span 0 to 1.
        Axis(lo, h) = Axis(hi, h) = rev ? 1 - n : n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::Awake() {
    Selectable::Awake();
    valueData = Clamped(valueData);  // the data's value, without an event
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::DragTo(const PointerEventData& e) {
    // The pointer is measured in the parent of the handle, or else of the fill, because their
    // anchors are fractions of that rectangle. The slider's own object is the fallback.
    GameObject* area = gameObject();
    if (RectTransform* handle = handleRect.get(); handle && handle->gameObject()->parent())
        area = handle->gameObject()->parent();
    else if (RectTransform* fill = fillRect.get(); fill && fill->gameObject()->parent())
        area = fill->gameObject()->parent();
    Vec2 local;
    if (!RectTransform::ScreenPointToLocal(area, e.position, local)) return;
    ResolvedRect r = RectTransform::Resolve(area);
    // Local points count from the pivot, so the low corner lies at -pivot * size. With width 200
    // and pivot 0.5 that is -100, and a pointer at local x 50 gives n = 150 / 200 = 0.75.
    Vec2 min{-r.pivot.x * r.size.x, -r.pivot.y * r.size.y};
    const bool h = Horizontal(direction);
    float extent = h ? r.size.x : r.size.y;
    if (extent <= 0) return;
    float n = ((h ? local.x - min.x : local.y - min.y)) / extent;
    setNormalizedValue(Reversed(direction) ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerButton::Left && isActiveAndEnabled() && IsInteractable()) DragTo(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == PointerButton::Left && isActiveAndEnabled() && IsInteractable()) DragTo(e);
}

void Slider::OnMove(AxisEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        Selectable::OnMove(e);
        return;
    }
    const bool h = Horizontal(direction);
    // A move along the slider's axis steps the value only under automatic navigation or navigation
    // of that same axis; in the other modes it goes on to Selectable.
    const bool free = navigation.mode == NavigationMode::Automatic ||
                      navigation.mode == (h ? NavigationMode::Horizontal : NavigationMode::Vertical);
    // Without whole numbers a step is a tenth of the range, so 0.5 for 0..5.
    float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    float sign = Reversed(direction) ? -1.0f : 1.0f;
    MoveDirection less = h ? MoveDirection::Left : MoveDirection::Down;
    MoveDirection more = h ? MoveDirection::Right : MoveDirection::Up;
    if (free && (e.moveDir == less || e.moveDir == more)) {
        setValue(valueData + (e.moveDir == more ? step : -step) * sign);
        e.Use();
        return;
    }
    Selectable::OnMove(e);
}

MIMIC_REGISTER(Slider) {
    type.base<Selectable>()
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::valueData)
        .field("onValueChanged", &Slider::onValueChanged)
        .method("SetValue", &Slider::setValue)
        .property("value", &Slider::value, &Slider::setValue);
}

}  // namespace engine::ui
