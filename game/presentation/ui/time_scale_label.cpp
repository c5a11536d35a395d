/*
 * Rebuilds the label text from the format every frame, so that it follows both the time scale and
 * the current language.
 */
#include "game/presentation/ui/time_scale_label.h"

#include <cstdio>

#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/ui/text.h"
#include "game/framework/Localization/language_manager.h"

void TimeScaleLabel::Update() {
    auto* label = GetComponent<engine::ui::Text>();
    if (!label) return;
    char number[32];
    std::snprintf(number, sizeof number, "%g", static_cast<double>(engine::Time::timeScale()));
    // The format may name a text path, read in the current language.
    std::string out = LanguageManager::instance().getTextByFullPath(format);
    if (out.empty()) out = format;
    // The search resumes one character past the start of each insertion, which is at least one
    // character long, so "1" put into "{0}{0}" gives "11".
    for (auto at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + 1)) out.replace(at, 3, number);
    label->text = out;
}

MIMIC_REGISTER(TimeScaleLabel) { type.field("format", &TimeScaleLabel::format); }
