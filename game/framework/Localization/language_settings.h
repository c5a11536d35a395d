/*
 * Defines the stored language record, whose default, zh, also replaces an undefined value.
 */
#pragma once
// The chosen language (settings/languageSettings.dat).
#include "game/framework/Localization/language_type.h"
#include "game/framework/record_json.h"

struct LanguageSettings {
    LanguageType currentLanguage = LanguageType::zh;
    bool operator==(const LanguageSettings&) const = default;
};
MIMIC_RECORD(LanguageSettings, currentLanguage)
