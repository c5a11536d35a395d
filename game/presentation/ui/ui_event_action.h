#pragma once
// A button that opens its panel type or closes the top panel, on click (or, in Select mode, when
// it becomes selected: both entries run then, opening and then closing the top panel).
#include <functional>
#include <map>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "game/presentation/ui/ui_type.h"

class UIEventAction : public engine::Component {
public:
    UIActionType uiActionType = UIActionType::Open;
    UIEventType uiEventType = UIEventType::Click;
    ::UIType UIType = ::UIType::Empty;
    engine::Ref<engine::ui::Button> button;
    std::map<UIActionType, std::function<void()>> actionMethod;

    void Awake() override;
};
