/*
 * Maps panel types to names and back. The parse loop needs contiguous values with
 * SettingSkillButtonPanel as the highest.
 */
#include "game/presentation/ui/ui_type.h"


std::string_view UITypeName(UIType type) { return EnumName(type); }

std::optional<UIType> ParseUIType(std::string_view name) {
    for (int i = 0; i <= static_cast<int>(UIType::SettingSkillButtonPanel); ++i) {
        auto t = static_cast<UIType>(i);
        if (name == EnumName(t)) return t;
    }
    return std::nullopt;
}
