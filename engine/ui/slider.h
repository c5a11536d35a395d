#pragma once
// A slider: a value between minValue and maxValue (whole numbers when asked), shown by a fill
// rectangle and a handle, set by pointer press and drag, or stepped by left / right while
// selected. onValueChanged fires only when the value really changes (after clamping).
#include "engine/reflect/enum_json.h"
#include "engine/reflect/event_list.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
MIMIC_ENUM_NAMES(SliderDirection, {SliderDirection::LeftToRight, "LeftToRight"},
                 {SliderDirection::RightToLeft, "RightToLeft"}, {SliderDirection::BottomToTop, "BottomToTop"},
                 {SliderDirection::TopToBottom, "TopToBottom"})

class Slider : public Selectable, public IDragHandler, public IImmediateDrag {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const { return valueData; }
    void setValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void setNormalizedValue(float n);
    void setMinValue(float v);
    void setMaxValue(float v);

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnMove(AxisEventData& e) override;

    float valueData = 0;  // the value (field "value"); set it through setValue

private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void DragTo(const PointerEventData& e);
};

}  // namespace engine::ui
