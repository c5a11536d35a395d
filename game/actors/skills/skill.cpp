#include "game/actors/skills/skill.h"

#include "engine/reflect/registry.h"

MIMIC_REGISTER(Skill) {}
