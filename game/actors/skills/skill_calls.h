#pragma once
// The calls that the intent sources make on a skill slot: its check, its stamina price and
// firing. Kept in one place so that the hero's input and the monsters' AI share them.
class Skill;

namespace SkillCalls {

// The slot's own check (cool-down, state).
bool Check(Skill& skill);
// Stamina a monster pays per use.
int Stamina(Skill& skill);
// Fires the slot; it checks again itself.
void Excute(Skill& skill);

}  // namespace SkillCalls

class AbstractrActor;
namespace engine {
class GameObject;
}

namespace SkillCalls {

// The actor that fired the skill copy `copy`; none when the copy does not tell.
AbstractrActor* FiringActor(engine::GameObject& copy);

}  // namespace SkillCalls
