#pragma once
// The HUD's readings from the growth side, which lives in its own scene managers: the experience
// threshold of the scene's level manager and the picture of an imitation form. Each is one hook,
// set by the code that owns the value; while a hook is empty the binding that needs it leaves its
// widgets as they are.
#include <functional>
#include <memory>
#include <optional>

namespace engine {
struct Sprite;
}
namespace GameData::Cache {
struct ImitateData;
}

namespace UI::BindData {

struct HudSources {
    // The current level manager's nextExp; none without a level manager in the scene.
    inline static std::function<std::optional<int>()> nextExp;
    // A form's avatar picture; none without a picture.
    inline static std::function<std::shared_ptr<engine::Sprite>(const GameData::Cache::ImitateData&)> avatar;

    static std::optional<int> NextExp() { return nextExp ? nextExp() : std::nullopt; }
    static std::shared_ptr<engine::Sprite> Avatar(const std::shared_ptr<GameData::Cache::ImitateData>& form) {
        return form && avatar ? avatar(*form) : nullptr;
    }
};

}  // namespace UI::BindData
