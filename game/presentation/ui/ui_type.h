#pragma once
// The panel types. A panel template's object name is exactly the member's name, and so is the
// name of every panel copied from it.
#include <optional>
#include <string_view>

#include "engine/reflect/enum_json.h"

enum class UIType : int {
    Empty = 0,  // never opened; in Close it stands for whatever panel is on top
    APanel = 1,
    SaveMenu = 2,
    MapMenu = 3,
    LevelUpSelectUI = 4,
    DeadPanel = 5,
    SettingMenu = 6,
    SkipStoryPanel = 7,
    NoticePanel = 8,
    AchievementPanel = 9,
    SettingSkillButtonPanel = 10,
};
MIMIC_ENUM_NAMES(UIType, {UIType::Empty, "Empty"}, {UIType::APanel, "APanel"}, {UIType::SaveMenu, "SaveMenu"},
                 {UIType::MapMenu, "MapMenu"}, {UIType::LevelUpSelectUI, "LevelUpSelectUI"},
                 {UIType::DeadPanel, "DeadPanel"}, {UIType::SettingMenu, "SettingMenu"},
                 {UIType::SkipStoryPanel, "SkipStoryPanel"}, {UIType::NoticePanel, "NoticePanel"},
                 {UIType::AchievementPanel, "AchievementPanel"},
                 {UIType::SettingSkillButtonPanel, "SettingSkillButtonPanel"})

std::string_view UITypeName(UIType type);
// Exact, case-sensitive member name; none for any other text.
std::optional<UIType> ParseUIType(std::string_view name);

// How a panel behaves while another covers it: Gray stays visible but not interactable, Hide is
// switched off.
enum class UIPauseType : int { Gray = 0, Hide = 1 };
MIMIC_ENUM_NAMES(UIPauseType, {UIPauseType::Gray, "Gray"}, {UIPauseType::Hide, "Hide"})

enum class UIActionType : int { Open = 0, Close = 1 };
MIMIC_ENUM_NAMES(UIActionType, {UIActionType::Open, "Open"}, {UIActionType::Close, "Close"})

enum class UIEventType : int { Click = 0, Select = 1 };
MIMIC_ENUM_NAMES(UIEventType, {UIEventType::Click, "Click"}, {UIEventType::Select, "Select"})
