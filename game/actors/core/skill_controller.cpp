/*
 * Collects skills in Awake and hands them to the input handler in Start, or does nothing if either
 * is missing.
 */
#include "game/actors/core/skill_controller.h"

#include "engine/reflect/registry.h"

namespace Core {

void SkillController::Awake() {
    _inputHandler.reset(GetComponentInParent<Input::InputHandler>());
    _skills.clear();
    for (Skill* s : gameObject()->GetComponentsInChildren<Skill>(false)) _skills.emplace_back(s);
}

void SkillController::Start() {
    if (_skills.empty()) return;
    Input::InputHandler* handler = _inputHandler.get();
    if (!handler) return;
    std::vector<engine::Ref<Skill>>* inputs = handler->GetSkillInputs();
    if (!inputs) return;
    // Appending makes slot i the i-th skill only if the list was empty before.
    inputs->insert(inputs->end(), _skills.begin(), _skills.end());
}

MIMIC_REGISTER(SkillController) {}

}  // namespace Core
