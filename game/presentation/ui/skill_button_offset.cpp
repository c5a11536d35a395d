/*
 * Shifts the skill-button group by an offset kept in the game settings, which all parts here
 * share. The controller notes the group's starting place, applies the saved offset and handles
 * moves while it exists; the settings buttons go through it, or change the saved value directly
 * without it. A label shows the offset each frame, and the settings are written out when the
 * auto-save component is disabled.
 */
#include "game/presentation/ui/skill_button_offset.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "game/gamedata/game_setting_manager.h"

namespace {
// NaN and infinity become 0 before the clamp, which would let NaN through. The bound must not be
// negative, since clamp needs its low end no greater than its high end; callers pass an absolute
// value.
float Usable(float v, float bound) { return std::isfinite(v) ? std::clamp(v, -bound, bound) : 0.0f; }
// A reference into the live settings: assigning to it changes them in memory only, until
// saveSettings runs.
engine::Vec3& SavedOffset() { return GameSettingManager::instance().settings.SkillButtonOffset; }
}  // namespace

engine::Vec3 SkillButtonOffsetController::UsableOffset(engine::Vec3 saved) const {
    float bound = std::fabs(maxOffset);
    return {Usable(saved.x, bound), Usable(saved.y, bound), 0};
}

void SkillButtonOffsetController::Start() {
    if (!skillButton) {
        engine::Log::Warning(gameObject()->path() + ": no skill-button group is set; the saved offset is not applied");
        return;
    }
    // The origin is read before the first Place; read afterwards, it would already contain the
    // offset.
    engine::Vec2 p = skillButton->anchoredPosition();
    originPos = {p.x, p.y, 0};
    Place(UsableOffset(SavedOffset()));
}

// A step past the bound is refused, not shortened, and refuses both axes together. With bound 100,
// a saved x of 95 moved by 10 gives 105, so none is returned. A saved 130 first counts as 100, so
// a step of -10 gives 90 and a way back in.
std::optional<engine::Vec3> SkillButtonOffsetController::Moved(engine::Vec3 saved, engine::Vec3 distance,
                                                              float bound) {
    bound = std::fabs(bound);
    engine::Vec3 base{Usable(saved.x, bound), Usable(saved.y, bound), 0};
    engine::Vec3 next{base.x + distance.x, base.y + distance.y, 0};
    if (!std::isfinite(next.x) || !std::isfinite(next.y)) return std::nullopt;
    if (std::fabs(next.x) > bound || std::fabs(next.y) > bound) return std::nullopt;
    return next;
}

void SkillButtonOffsetController::MovePos(engine::Vec3 distance) {
    std::optional<engine::Vec3> next = Moved(SavedOffset(), distance, maxOffset);
    if (!next) return;
    // The stored z is carried over, because Moved returns it as 0.
    SavedOffset() = {next->x, next->y, SavedOffset().z};
    Place(*next);
}

void SkillButtonOffsetController::Reset() {
    SavedOffset() = {0, 0, 0};
    Place({0, 0, 0});
}

// Measures from originPos, not from the current place, so repeated calls do not add up.
void SkillButtonOffsetController::Place(engine::Vec3 offset) {
    if (skillButton) skillButton->setAnchoredPosition({originPos.x + offset.x, originPos.y + offset.y});
}

// Where no HUD is loaded (the title's settings) the saved offset changes alone, within the same
// bound as a HUD's controller; the next HUD applies it when it starts.
void UISettingSkillButton::Move(engine::Vec3 distance) {
    if (SkillButtonOffsetController* controller = SkillButtonOffsetController::instance.get()) {
        controller->MovePos(distance);
        return;
    }
    engine::Vec3& saved = SavedOffset();
    if (auto next = SkillButtonOffsetController::Moved(saved, distance, SkillButtonOffsetController::kDefaultMaxOffset))
        saved = {next->x, next->y, saved.z};
}
void UISettingSkillButton::Up() { Move({0, step, 0}); }
void UISettingSkillButton::Down() { Move({0, -step, 0}); }
void UISettingSkillButton::Left() { Move({-step, 0, 0}); }
void UISettingSkillButton::Right() { Move({step, 0, 0}); }
void UISettingSkillButton::Reset() {
    if (SkillButtonOffsetController* controller = SkillButtonOffsetController::instance.get()) {
        controller->Reset();
        return;
    }
    SavedOffset() = {0, 0, 0};
}

void UISkillButtonOffsetText::Update() {
    engine::ui::Text* label = text.get();
    if (!label) return;
    const engine::Vec3 offset = SavedOffset();
    // Rounds halves away from zero: an offset of 12.6 and -3.5 shows as "13, -4". A value that is
    // not finite shows as 0, as lround has no usable result for it.
    auto whole = [](float v) { return std::to_string(std::isfinite(v) ? static_cast<int>(std::lround(v)) : 0); };
    std::string shown = whole(offset.x) + ", " + whole(offset.y);
    if (label->getText() != shown) label->setText(std::move(shown));
}

// One write covers all moves made while this was enabled, as the moves themselves do not save.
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
MIMIC_REGISTER(UISkillButtonOffsetText) { type.field("text", &UISkillButtonOffsetText::text); }
MIMIC_REGISTER(UISettingAutoSave) {}
