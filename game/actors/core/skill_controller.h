#pragma once
// An actor's skill slots: the Skill components on its object and active descendants, in
// hierarchy order. When it starts it appends them to the input handler's skill list, so the
// handler's slot i is the i-th skill below the controller.
#include <vector>

#include "engine/core/component.h"
#include "game/actors/core/i_core_component.h"
#include "game/actors/input_handler.h"
#include "game/actors/skills/skill.h"

namespace Core {

class SkillController : public engine::Component, public ICoreComponent {
public:
    std::vector<engine::Ref<Skill>> _skills;
    engine::Ref<Input::InputHandler> _inputHandler;

    const std::vector<engine::Ref<Skill>>& GetSkills() const { return _skills; }

    void Awake() override;
    void Start() override;
};

}  // namespace Core
