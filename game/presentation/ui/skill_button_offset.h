#pragma once
// The player's shift of the skill-button group. The scene's controller puts the group at its start
// position plus the saved offset (each axis kept within ±maxOffset, a value that is not a number
// read as 0; the stored value itself is kept until the next move or reset). The setting panel's
// arrows move it a step at a time within the bound, live where a HUD is loaded and in the settings
// alone elsewhere (the title); the settings file is written when a panel holding UISettingAutoSave
// closes.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/framework/singleton_mono.h"

class SkillButtonOffsetController : public BaseTool::SingletonMono<SkillButtonOffsetController> {
public:
    static constexpr float kDefaultMaxOffset = 200.0f;
    float maxOffset = kDefaultMaxOffset;
    engine::Ref<engine::ui::RectTransform> skillButton;
    engine::Vec3 originPos{0, 0, 0};

    // The saved offset as it may be applied: x and y within ±maxOffset, not-a-number as 0.
    engine::Vec3 UsableOffset(engine::Vec3 saved) const;
    // Refused, with nothing changed, when the offset would leave ±maxOffset on x or y.
    void MovePos(engine::Vec3 distance);
    // The offset after a move from `saved` (read as UsableOffset does), or none when the move
    // would leave ±bound on x or y.
    static std::optional<engine::Vec3> Moved(engine::Vec3 saved, engine::Vec3 distance, float bound);
    void Reset();

    void Start() override;

private:
    void Place(engine::Vec3 offset);
};

class UISettingSkillButton : public engine::Component {
public:
    float step = 10.0f;

    void Up();
    void Down();
    void Left();
    void Right();
    void Reset();

private:
    void Move(engine::Vec3 distance);
};

// The saved offset as numbers ("x, y") on the setting panel, so that a move shows where no HUD is
// loaded (the title) as well as where the buttons move.
class UISkillButtonOffsetText : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;

    void Update() override;
};

// Writes the settings file each time it is disabled (its panel closes).
class UISettingAutoSave : public engine::Component {
public:
    void OnDisable() override;
};
