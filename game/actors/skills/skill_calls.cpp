#include "game/actors/skills/skill_calls.h"

#include "engine/core/game_object.h"
#include "game/actors/abstractr_actor.h"
#include "game/actors/skills/skill.h"

namespace SkillCalls {

// A slot without skill data fires nothing: it is never ready, so that a monster does not spend
// its steering tick "firing" an empty slot.
bool Check(Skill& skill) {
    const auto& data = skill.SkillSet();
    return data && !data->skills.empty() && skill.Check();
}

int Stamina(Skill& skill) {
    const auto& data = skill.SkillSet();
    return data ? data->stamina : 0;
}

void Excute(Skill& skill) { skill.Excute(); }

AbstractrActor* FiringActor(engine::GameObject& copy) {
    auto* holder = copy.GetComponent<FireSkillActorHolder>();
    return holder ? holder->actor.get() : nullptr;
}

}  // namespace SkillCalls
