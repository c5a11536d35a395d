#pragma once
// A scroll bar: value 0..1 (optionally in steps) and a handle of `size` (0..1 of the track).
// With BottomToTop, value 1 puts the handle at the top. onValueChanged fires on real changes.
#include "engine/reflect/event_list.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"

namespace engine::ui {

using ScrollbarDirection = SliderDirection;

class Scrollbar : public Selectable, public IDragHandler, public IImmediateDrag {
public:
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    float valueData = 0;  // field "value"
    float size = 0.2f;
    int numberOfSteps = 0;
    Event<float> onValueChanged;

    float value() const { return valueData; }
    void setValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnMove(AxisEventData& e) override;

private:
    float Stepped(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void DragTo(const PointerEventData& e);
};

}  // namespace engine::ui
