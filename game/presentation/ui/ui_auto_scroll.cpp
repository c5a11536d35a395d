/*
 * Ties the selection of a list's controls to the position of the scroll bar on the same object.
 * Start hooks adjustScroll to the controls found under content at that moment, so ones added later
 * need another registration. adjustScroll collects the controls afresh and works out the bar's
 * value from the selected one's place among them.
 */
#include "game/presentation/ui/ui_auto_scroll.h"

#include <algorithm>

#include "engine/reflect/registry.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "game/presentation/ui/ui_event_util.h"

using engine::ui::Selectable;

namespace {
std::vector<Selectable*> Entries(engine::GameObject* content) {
    return content ? content->GetComponentsInChildren<Selectable>(false) : std::vector<Selectable*>{};
}
}  // namespace

void UIAutoScroll::Awake() { _scrollbar.reset(GetComponent<engine::ui::Scrollbar>()); }

void UIAutoScroll::registerMoveEvent() {
    // The handlers live on the controls and may outlast this component, so they hold a Ref and
    // check it.
    engine::Ref<UIAutoScroll> self(this);
    for (Selectable* s : Entries(content.get()))
        UIEventUtil::addOnSelect(s->gameObject(), [self](engine::ui::BaseEventData* e) {
            if (UIAutoScroll* a = self.get()) a->adjustScroll(e);
        });
}

void UIAutoScroll::adjustScroll(engine::ui::BaseEventData*) {
    auto entries = Entries(content.get());
    engine::GameObject* selected = engine::ui::EventSystem::current()->currentSelectedGameObject();
    auto it = std::find_if(entries.begin(), entries.end(), [&](Selectable* s) { return s->gameObject() == selected; });
    // A selection outside the list leaves the bar where it is.
    if (it == entries.end()) return;
    const int n = static_cast<int>(entries.size());
    const int i = static_cast<int>(it - entries.begin());
    // With four entries the values are 1, 0.75, 0.5 and 0: the last is set to 0 outright, as the
    // formula would stop at 0.25. A lone entry counts as the last.
    float value = i == n - 1 ? 0.0f : 1.0f - static_cast<float>(i) / static_cast<float>(n);
    if (engine::ui::Scrollbar* bar = _scrollbar.get()) bar->setValue(value);
}

MIMIC_REGISTER(UIAutoScroll) { type.field("content", &UIAutoScroll::content); }
