#pragma once
// The player's shift of the skill-button group. The scene's controller puts the group at its start
// position plus the saved offset (each axis kept within ±maxOffset, a value that is not a number
// read as 0; the stored value itself is kept until the next move or reset). The setting panel's
// arrows move it a step at a time within the bound; the settings file is written when a panel
// holding UISettingAutoSave closes.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"
#include "game/framework/singleton_mono.h"

class SkillButtonOffsetController : public BaseTool::SingletonMono<SkillButtonOffsetController> {
public:
    float maxOffset = 200.0f;
    engine::Ref<engine::ui::RectTransform> skillButton;
    engine::Vec3 originPos{0, 0, 0};

    // The saved offset as it may be applied: x and y within ±maxOffset, not-a-number as 0.
    engine::Vec3 UsableOffset(engine::Vec3 saved) const;
    // Refused, with nothing changed, when the offset would leave ±maxOffset on x or y.
    void MovePos(engine::Vec3 distance);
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

// Writes the settings file each time it is disabled (its panel closes).
class UISettingAutoSave : public engine::Component {
public:
    void OnDisable() override;
};
