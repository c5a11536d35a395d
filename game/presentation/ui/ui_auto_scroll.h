#pragma once
// Keeps the selected entry of a list in view: whenever one of the list's controls is selected, the
// scroll bar moves to it (1 at the first entry, 0 at the last).
#include "engine/core/component.h"
#include "engine/ui/event_data.h"
#include "engine/ui/scrollbar.h"

class UIAutoScroll : public engine::Component {
public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::Scrollbar> _scrollbar;

    void Awake() override;
    void Start() override { registerMoveEvent(); }
    void registerMoveEvent();
    void adjustScroll(engine::ui::BaseEventData* e);
};
