/*
 * Builds the nine states of an actor and keeps a typed pointer to each beside the owning list.
 * AbstractrActor takes the list during Awake and starts in its first entry.
 */
#include "game/actors/actor.h"

#include "engine/reflect/registry.h"

std::vector<std::unique_ptr<StateMachine::State>> Actor::BuildStates() {
    using namespace ::StateMachine;
    FiniteStateMachine* machine = &StateMachine();
    auto idle = std::make_unique<ActorIdleState>(this, machine);
    auto run = std::make_unique<ActorRunState>(this, machine);
    auto die = std::make_unique<ActorDieState>(this, machine);
    // The attack state is handed the idle state and the skill state the loop state, so those two
    // must be created first.
    auto attack = std::make_unique<ActorAttackState>(this, machine, idle.get());
    auto skillLoop = std::make_unique<ActorSkillLoopState>(this, machine);
    auto skill = std::make_unique<ActorSkillState>(this, machine, skillLoop.get());
    auto wait = std::make_unique<ActorWaitState>(this, machine);
    auto vertigo = std::make_unique<ActorVertigoState>(this, machine);
    auto tired = std::make_unique<ActorTiredState>(this, machine);
    // The plain pointers are taken before the moves below empty the owners; moving a unique_ptr
    // leaves the state at its address.
    _idle = idle.get();
    _run = run.get();
    _die = die.get();
    _attack = attack.get();
    _skillLoop = skillLoop.get();
    _skill = skill.get();
    _wait = wait.get();
    _vertigo = vertigo.get();
    _tired = tired.get();
    std::vector<std::unique_ptr<State>> states;
    states.reserve(9);
    // Idle goes in first because InitState starts the machine with the front of the list.
    states.push_back(std::move(idle));
    states.push_back(std::move(run));
    states.push_back(std::move(die));
    states.push_back(std::move(attack));
    states.push_back(std::move(skillLoop));
    states.push_back(std::move(skill));
    states.push_back(std::move(wait));
    states.push_back(std::move(vertigo));
    states.push_back(std::move(tired));
    return states;
}

MIMIC_REGISTER(Actor) { type.base<AbstractrActor>(); }
