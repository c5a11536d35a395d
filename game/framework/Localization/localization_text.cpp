#include "game/framework/Localization/localization_text.h"

#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "game/framework/Localization/language_manager.h"

void LocalizationText::Awake() {
    _worldText.reset(GetComponent<engine::ui::WorldText>());
    text.reset(GetComponent<engine::ui::Text>());
    LanguageManager::instance().registerText(this);
}

void LocalizationText::Start() { updateData(); }

void LocalizationText::OnDestroy() { LanguageManager::instance().unRegisterText(this); }

void LocalizationText::updateData() {
    // The world-space label wins when the object has both.
    if (auto* world = _worldText.get())
        world->setText(LanguageManager::instance().getTextByFullPath(path));
    else if (auto* label = text.get())
        label->setText(LanguageManager::instance().getTextByFullPath(path));
}

void LanguageDropDown::Awake() {
    dropdown.reset(GetComponent<engine::ui::Dropdown>());
    auto* list = dropdown.get();
    if (!list) return;
    listener_ = list->onValueChanged.AddListener([this](int index) { changeValue(index); });
    // A saved language that differs from the list's data value reports a change, which saves it
    // again and reloads the tables, as choosing it would.
    list->setValue(static_cast<int>(LanguageManager::instance().settings.currentLanguage));
}

void LanguageDropDown::OnDestroy() {
    if (auto* list = dropdown.get(); list && listener_) list->onValueChanged.RemoveListener(listener_);
}

void LanguageDropDown::changeValue(int index) {
    LanguageType language = static_cast<LanguageType>(index);
    if (!IsDefinedLanguage(language)) {
        engine::Log::Error("There is no language " + std::to_string(index) + "; the language stays " +
                           ToString(LanguageManager::instance().settings.currentLanguage));
        return;
    }
    LanguageManager& manager = LanguageManager::instance();
    manager.settings.currentLanguage = language;
    // The choice holds for this run even when it cannot be stored; it is not read back from the file.
    if (!manager.saveSettings())
        engine::Log::Error("The language " + ToString(language) + " could not be stored; it holds until the game closes");
    manager.loadText();
}

MIMIC_REGISTER(LocalizationText) {
    type.field("path", &LocalizationText::path).method("updateData", &LocalizationText::updateData);
}
MIMIC_REGISTER(LanguageDropDown) { type.method("changeValue", &LanguageDropDown::changeValue); }
