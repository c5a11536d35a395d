/*
 * Writes the label once, at Start, from the string the panel was opened with; no such string
 * blanks it.
 */
#include "game/presentation/ui/ui_notice.h"

#include <string>

#include "engine/reflect/registry.h"

void UINotice::Start() {
    engine::ui::Text* label = text.get();
    if (!label) return;
    const std::string* given = getProperties<std::string>();
    label->text = given ? *given : std::string();
}

MIMIC_REGISTER(UINotice) { type.base<UIBase>().field("text", &UINotice::text); }
