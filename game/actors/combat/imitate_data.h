#pragma once
// One form of the hero: the animations, the skill data per slot and the picture it wears, with the
// cool-downs its slots had when the form was last taken off. The run cache holds the hero's own
// form and the held monster form by shared pointer, so both outlive the scenes they were read in.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/animation_clip.h"
#include "engine/render/sprite.h"

class Skill;
class SkillDefine;

namespace GameData::Cache {

struct ImitateData {
    // A form covers at most this many slots.
    static constexpr int kSlots = 5;

    std::shared_ptr<engine::RuntimeAnimatorController> playerAnimatorController;
    std::vector<std::shared_ptr<SkillDefine>> skillDefines;  // slot order
    std::shared_ptr<engine::Sprite> avatar;                  // the sprite shown when the form was read
    std::array<float, kSlots> skillCoolTimes{};              // seconds left when parked
    std::array<double, kSlots> skillCoolTimesUpdateTime{};   // game clock at parking

    // The number of slots a switch to this form touches on a hero with `slotCount` slots.
    int SlotsTouched(size_t slotCount) const;

    // The HUD's picture of a form: the interface avatar drawn for its creature ("ui_avatar_<name>_0"
    // in sprites/ui.json, <name> being its sprite's name up to the first "_"), else the form's own
    // sprite. Every avatar the HUD shows is looked up here.
    static std::shared_ptr<engine::Sprite> AvatarPicture(const ImitateData& form);
};

// The switch of the slots from the form taken off to the form put on, at game-clock time `now`:
// for each touched slot, park its cool-down in `off`, give it `on`'s skill data and resume `on`'s
// stored cool-down minus the game time that passed since it was parked (never below 0).
void SwapSlots(ImitateData& on, ImitateData& off, const std::vector<engine::Ref<Skill>>& slots, double now);

}  // namespace GameData::Cache
