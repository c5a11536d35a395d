#pragma once
// Shows one table entry ("Title/Key") in the label on its object, and again after every change of
// language while it lives (also while its object is inactive).
#include <string>

#include "engine/core/component.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "engine/ui/world_text.h"
#include "game/framework/Localization/localization_component.h"

class LocalizationText : public engine::Component, public LocalizationComponent {
public:
    std::string path;
    void updateData() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::WorldText> _worldText;
};

// The language choice list: its options list the eleven languages in their order.
class LanguageDropDown : public engine::Component {
public:
    void changeValue(int index);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Dropdown> dropdown;
    int listener_ = 0;
};
