#pragma once
// One skill slot of an actor, on a child object below its SkillController. The slot's data,
// cool-down and firing are added by the skill code; the actor core only lists the slots.
#include "engine/core/component.h"

class Skill : public engine::Component {};
