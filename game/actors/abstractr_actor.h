#pragma once
// Every creature: the root component of the hero and of each monster. It owns the state machine
// and its states, runs the current state each frame and each physics step, switches states by
// name and takes damage: health loss, a short hurt flash, death at zero health and a stun gauge
// that breaks into "Vertigo". Its core components are found through the CoreController on a
// child, which lists them when it wakes (children wake before their parent).
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "game/actors/i_damage.h"
#include "game/actors/state_machine/finite_state_machine.h"
#include "game/actors/state_machine/state.h"

namespace Core {
class CoreController;
class Movement;
class StateDataHolder;
}  // namespace Core

class AbstractrActor : public engine::Component, public Combat::IDamage {
public:
    std::string showName;
    std::shared_ptr<engine::Material> _HurtMaterial;
    float _HurtMaterialTime = 0.2f;
    float _lastVertigoHitTime = 0;

    AbstractrActor();
    ~AbstractrActor() override;

    ::StateMachine::FiniteStateMachine& StateMachine() { return *_stateMachine; }
    const std::vector<std::unique_ptr<::StateMachine::State>>& States() const { return _states; }
    ::Core::CoreController* Core() const;
    ::Core::Movement* Movement() const;
    ::Core::StateDataHolder* DataHolder() const;

    // The first state of that exact name; none when there is none.
    ::StateMachine::State* FindState(std::string_view name) const;
    // Exit of the current state and entry of the named one (also when it is the current one);
    // an unknown name changes nothing and gives none.
    ::StateMachine::State* ChgState(std::string_view stateName);
    ::StateMachine::State* ChgState(::StateMachine::State* state);
    bool CurStateIn(std::initializer_list<std::string_view> inStates) const;
    bool CurStateIn(const std::vector<std::string>& inStates) const;
    // The current state is "Die".
    bool IsDead() const;
    // Clip-end event target.
    void OnAnimationEnd();
    void AutoFlip(int inputX);

    // A hit on a dead actor does nothing.
    void Damage(AbstractrActor* damageFrom, int damage, int vertigoValue) override;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

protected:
    virtual std::vector<std::unique_ptr<::StateMachine::State>> BuildStates() = 0;
    virtual void InitState();

private:
    void StartHurtFlash();
    void EndHurtFlash();

    std::unique_ptr<::StateMachine::FiniteStateMachine> _stateMachine;
    std::vector<std::unique_ptr<::StateMachine::State>> _states;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<::Core::CoreController> _core;
    engine::Ref<::Core::Movement> _movement;
    engine::Ref<::Core::StateDataHolder> _dataHolder;
    std::vector<engine::Ref<engine::SpriteRenderer>> _spriteRenderers;
    std::vector<std::shared_ptr<engine::Material>> _spriteMaterials;
    bool _hasRenderers = false;
    std::deque<double> _flashEnds;  // game-clock end of each running hurt flash
};
