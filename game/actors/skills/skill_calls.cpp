#include "game/actors/skills/skill_calls.h"

#include "game/actors/skills/skill.h"

namespace SkillCalls {

// A bare slot carries no skill data yet: it is never ready and firing it does nothing.
bool Check(Skill&) { return false; }
int Stamina(Skill&) { return 0; }
void Excute(Skill&) {}

}  // namespace SkillCalls
