#pragma once
// The HUD's readings from code that lives beside it: the experience threshold of the scene's level
// manager, the picture of an imitation form and a skill's icon. Each is one hook, set by the code
// that owns the value; while a hook is empty the widget that needs it stays as it is.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/math.h"

namespace engine {
class Sprite;
}
class Skill;
class SkillDefine;
namespace GameData::Cache {
struct ImitateData;
}

namespace UI::BindData {

struct SkillIcon {
    std::shared_ptr<engine::Sprite> sprite;
    engine::Color color{1, 1, 1, 1};
};

struct HudSources {
    // The current level manager's nextExp; none without a level manager in the scene.
    inline static std::function<std::optional<int>()> nextExp;
    // A form's avatar picture; none without a picture.
    inline static std::function<std::shared_ptr<engine::Sprite>(const GameData::Cache::ImitateData&)> avatar;

    static std::optional<int> NextExp() { return nextExp ? nextExp() : std::nullopt; }
    static std::shared_ptr<engine::Sprite> Avatar(const std::shared_ptr<GameData::Cache::ImitateData>& form) {
        return form && avatar ? avatar(*form) : nullptr;
    }
    // A skill asset's icon and colour.
    inline static std::function<std::optional<SkillIcon>(const SkillDefine&)> skillIcon;
    // A slot's current skill asset.
    inline static std::function<std::shared_ptr<SkillDefine>(const Skill&)> skillOfSlot;

    static std::optional<SkillIcon> IconOf(const std::shared_ptr<SkillDefine>& skill) {
        return skill && skillIcon ? skillIcon(*skill) : std::nullopt;
    }
};

}  // namespace UI::BindData
