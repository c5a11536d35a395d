#pragma once
// A button: a click (pointer, or Enter / Space / gamepad A while selected) fires onClick.
#include "engine/reflect/event_list.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    EventList onClick;

    // Fires onClick when the button is active and interactable.
    void Press();
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
};

}  // namespace engine::ui
