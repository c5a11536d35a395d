#pragma once
// Gives a menu its selection when it appears: its `preferred` button when that shows and is
// interactable (the title's Continue, when there is a save to continue), else its first active
// button that is interactable (with selectChildFirst), else its own object. Waits 0.06 s of real time first, since menus
// appear while game time is stopped.
#include <functional>

#include "engine/core/component.h"

class UIDefaultSelect : public engine::Component {
public:
    bool selectChildFirst = false;
    engine::Ref<engine::GameObject> preferred;

    void OnEnable() override;
    void selectFirst();
    // What selectFirst selects, now: the preferred button when usable, else the first active
    // interactable button (with selectChildFirst), else this object.
    engine::GameObject* choice();
    // Runs an action after a delay of game time.
    void delayDo(float delay, std::function<void()> action);
};
