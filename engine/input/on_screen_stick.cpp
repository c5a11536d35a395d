/*
 * Pointer down and drag both go through MoveTo, which turns the screen point into a handle offset
 * and a value of length at most 1; pointer up goes through Release. The value is kept even without
 * a control path.
 */
#include "engine/input/on_screen_stick.h"

#include "engine/reflect/registry.h"

namespace engine::input {

void OnScreenStick::Awake() {
    if (!handle)
        if (GameObject* first = gameObject()->FirstChild()) handle.reset(first->GetComponent<ui::RectTransform>());
}

void OnScreenStick::MoveTo(Vec2 screen) {
    Vec2 local;
    if (!ui::RectTransform::ScreenPointToLocal(gameObject(), screen, local)) return;
    ui::ResolvedRect r = ui::RectTransform::Resolve(gameObject());
    // The local point is relative to the pivot: with pivot (0, 0) and size 200 by 200 the centre
    // is (100, 100).
    Vec2 centre{(0.5f - r.pivot.x) * r.size.x, (0.5f - r.pivot.y) * r.size.y};
    Vec2 offset = local - centre;
    // The fallback avoids dividing by zero. With range 100, an offset of (150, 0) becomes (100, 0)
    // and the value (1, 0).
    float range = movementRange > 0 ? movementRange : 1;
    if (offset.length() > range) offset = offset.normalized() * range;
    value_ = offset / range;
    // Only the value is zeroed; the handle still follows the pointer.
    if (value_.length() < deadZone) value_ = {};
    if (ui::RectTransform* h = handle.get()) h->setAnchoredPosition(offset);
    if (!ControlPath().empty()) SendVector2ValueToControl(value_);
}

void OnScreenStick::Release() {
    value_ = {};
    if (ui::RectTransform* h = handle.get()) h->setAnchoredPosition({});
    if (!ControlPath().empty()) SendVector2ValueToControl({});
}

void OnScreenStick::OnPointerDown(ui::PointerEventData& e) { MoveTo(e.position); }
void OnScreenStick::OnDrag(ui::PointerEventData& e) { MoveTo(e.position); }
void OnScreenStick::OnPointerUp(ui::PointerEventData&) { Release(); }

MIMIC_REGISTER(OnScreenStick) {
    type.base<OnScreenControl>()
        .field("movementRange", &OnScreenStick::movementRange)
        .field("deadZone", &OnScreenStick::deadZone)
        .field("handle", &OnScreenStick::handle)
        .method("Release", &OnScreenStick::Release);
}

}  // namespace engine::input
