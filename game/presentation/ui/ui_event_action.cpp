/*
 * Connects a button to UIManager. Awake fills a table from action type to function and then
 * attaches either a click listener or select entries, depending on uiEventType. The callbacks hold
 * a Ref and do nothing once this component is gone.
 */
#include "game/presentation/ui/ui_event_action.h"

#include "engine/reflect/registry.h"
#include "game/presentation/ui/ui_event_util.h"
#include "game/presentation/ui/ui_manager.h"

void UIEventAction::Awake() {
    button.reset(GetComponent<engine::ui::Button>());
    engine::Ref<UIEventAction> self(this);
    actionMethod[UIActionType::Open] = [self] {
        if (UIEventAction* a = self.get()) UIManager::instance().Open(a->UIType);
    };
    // The leading :: is needed because the member UIType hides the enum of the same name inside
    // this class.
    actionMethod[UIActionType::Close] = [] { UIManager::instance().Close(::UIType::Empty); };
    if (uiEventType == UIEventType::Click) {
        // Click mode needs a Button on the same object; without one nothing is attached.
        if (!button) return;
        button->onClick.AddListener([self] {
            UIEventAction* a = self.get();
            if (!a) return;
            // Looked up at the click, so a later change of uiActionType takes effect. Select mode
            // does not consult it.
            auto it = a->actionMethod.find(a->uiActionType);
            if (it != a->actionMethod.end()) it->second();
        });
        return;
    }
    UIEventUtil::addOnSelect(gameObject(), [self](engine::ui::BaseEventData*) {
        if (UIEventAction* a = self.get()) a->actionMethod[UIActionType::Open]();
    });
    UIEventUtil::addOnSelect(gameObject(), [self](engine::ui::BaseEventData*) {
        if (UIEventAction* a = self.get()) a->actionMethod[UIActionType::Close]();
    });
}

MIMIC_REGISTER(UIEventAction) {
    type.field("uiActionType", &UIEventAction::uiActionType)
        .field("uiEventType", &UIEventAction::uiEventType)
        .field("UIType", &UIEventAction::UIType);
}
