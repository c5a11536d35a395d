/*
 * Shifts a group of skill buttons by an offset held in the shared settings record. An arrow method
 * makes a step vector, Move passes it to the scene's controller, and MovePos checks it, stores it
 * and places the group. Place adds the offset to the position captured in Start, so repeated moves
 * do not pile up on the widget. Moves and resets change the record in memory; UISettingAutoSave
 * asks for it to be written when disabled.
 */
#include "game/presentation/ui/skill_button_offset.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "game/gamedata/game_setting_manager.h"

namespace {
// The finite test comes first because std::clamp lets a NaN through. An infinity also becomes 0,
// not the bound.
float Usable(float v, float bound) { return std::isfinite(v) ? std::clamp(v, -bound, bound) : 0.0f; }
engine::Vec3& SavedOffset() { return GameSettingManager::instance().settings.SkillButtonOffset; }
}  // namespace

engine::Vec3 SkillButtonOffsetController::UsableOffset(engine::Vec3 saved) const {
    // std::clamp needs its low end at or below its high end, so a negative maxOffset is made
    // positive here.
    float bound = std::fabs(maxOffset);
    return {Usable(saved.x, bound), Usable(saved.y, bound), 0};
}

void SkillButtonOffsetController::Start() {
    if (!skillButton) {
        engine::Log::Warning(gameObject()->path() + ": no skill-button group is set; the saved offset is not applied");
        return;
    }
    // Must run before any Place: the origin is the group's position while still unshifted, and it
    // replaces any registered value.
    engine::Vec2 p = skillButton->anchoredPosition();
    originPos = {p.x, p.y, 0};
    Place(UsableOffset(SavedOffset()));
}

void SkillButtonOffsetController::MovePos(engine::Vec3 distance) {
    // Steps start from the usable offset, not the raw one. With maxOffset 200 and a stored x of
    // 500, a step of -10 stores 190, while +10 would reach 210 and is refused.
    engine::Vec3 base = UsableOffset(SavedOffset());
    engine::Vec3 next{base.x + distance.x, base.y + distance.y, 0};
    if (!std::isfinite(next.x) || !std::isfinite(next.y)) return;
    if (std::fabs(next.x) > maxOffset || std::fabs(next.y) > maxOffset) return;
    // z plays no part in placing, so the stored one is carried over.
    SavedOffset() = {next.x, next.y, SavedOffset().z};
    Place(next);
}

void SkillButtonOffsetController::Reset() {
    SavedOffset() = {0, 0, 0};
    Place({0, 0, 0});
}

void SkillButtonOffsetController::Place(engine::Vec3 offset) {
    if (skillButton) skillButton->setAnchoredPosition({originPos.x + offset.x, originPos.y + offset.y});
}

void UISettingSkillButton::Move(engine::Vec3 distance) {
    if (!SkillButtonOffsetController::instance) {
        engine::Log::Warning(gameObject()->path() + ": no skill-button offset controller in this scene");
        return;
    }
    SkillButtonOffsetController::instance->MovePos(distance);
}
void UISettingSkillButton::Up() { Move({0, step, 0}); }
void UISettingSkillButton::Down() { Move({0, -step, 0}); }
void UISettingSkillButton::Left() { Move({-step, 0, 0}); }
void UISettingSkillButton::Right() { Move({step, 0, 0}); }
void UISettingSkillButton::Reset() {
    if (!SkillButtonOffsetController::instance) {
        engine::Log::Warning(gameObject()->path() + ": no skill-button offset controller in this scene");
        return;
    }
    SkillButtonOffsetController::instance->Reset();
}

void UISettingAutoSave::OnDisable() {
    if (!GameSettingManager::instance().saveSettings())
        engine::Log::Error(gameObject()->path() + ": the settings could not be written");
}

MIMIC_REGISTER(SkillButtonOffsetController) {
    type.field("maxOffset", &SkillButtonOffsetController::maxOffset)
        .field("skillButton", &SkillButtonOffsetController::skillButton)
        .field("originPos", &SkillButtonOffsetController::originPos)
        .method("Reset", &SkillButtonOffsetController::Reset);
}
MIMIC_REGISTER(UISettingSkillButton) {
    type.field("step", &UISettingSkillButton::step)
        .method("Up", &UISettingSkillButton::Up)
        .method("Down", &UISettingSkillButton::Down)
        .method("Left", &UISettingSkillButton::Left)
        .method("Right", &UISettingSkillButton::Right)
        .method("Reset", &UISettingSkillButton::Reset);
}
MIMIC_REGISTER(UISettingAutoSave) {}
