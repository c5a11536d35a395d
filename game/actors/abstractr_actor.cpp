/*
 * Drives a creature from waking to death. Awake finds the components, creates the state machine
 * and builds the states; after that Update and FixedUpdate run the current state for as long as
 * the core is listed. Damage lowers health and the stun gauge held in the StateDataHolder and
 * switches state by name through ChgState. The machine works with plain pointers into _states, so
 * that list must outlive their use.
 */
#include "game/actors/abstractr_actor.h"

#include <climits>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "game/actors/core/core_controller.h"
#include "game/actors/core/movement.h"
#include "game/actors/core/state_data_holder.h"

namespace {
// Saturating helpers: the stun numbers come from data and double at each stun.
int SaturatingSub(int a, int b) {
    // The difference is formed in long long, where it cannot overflow, and then clamped: INT_MIN
    // minus 1 stays INT_MIN.
    long long v = static_cast<long long>(a) - b;
    return v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : static_cast<int>(v));
}
int SaturatingDouble(int a) {
    // Doubling 1500000000 gives 3000000000, which is clamped to 2147483647 instead of wrapping to
    // a negative gauge.
    long long v = 2LL * a;
    return v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : static_cast<int>(v));
}
}  // namespace

AbstractrActor::AbstractrActor() = default;
AbstractrActor::~AbstractrActor() = default;

Core::CoreController* AbstractrActor::Core() const { return _core.get(); }
Core::Movement* AbstractrActor::Movement() const { return _movement.get(); }
Core::StateDataHolder* AbstractrActor::DataHolder() const { return _dataHolder.get(); }

void AbstractrActor::Awake() {
    _animator.reset(GetComponent<engine::Animator>());
    // Any earlier machine is replaced before the states are cleared, so none is left pointing at
    // freed states.
    _stateMachine = std::make_unique<::StateMachine::FiniteStateMachine>(_animator.get());
    _states.clear();
    _core.reset(GetComponentInChildren<::Core::CoreController>());
    ::Core::CoreController* core = _core.get();
    _movement.reset(core ? core->GetCoreComponent<::Core::Movement>() : nullptr);
    _dataHolder.reset(core ? core->GetCoreComponent<::Core::StateDataHolder>() : nullptr);
    if (!core || !core->listed())
        engine::Log::Error(gameObject()->path() + ": actor has no core child with a CoreController; its states and "
                                                  "movement do nothing");
    InitState();
    _spriteRenderers.clear();
    _spriteMaterials.clear();
    // The two lists run in parallel: material i belongs to renderer i. The materials recorded here
    // are the ones put back after a flash, so a material changed later is lost at the next hit.
    for (engine::SpriteRenderer* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(false)) {
        _spriteRenderers.emplace_back(r);
        _spriteMaterials.push_back(r->material());
    }
    _hasRenderers = !_spriteRenderers.empty();
}

void AbstractrActor::InitState() {
    _states = BuildStates();
    // The first state built is the one the actor starts in, so the order BuildStates returns
    // matters.
    _stateMachine->Init(_states.empty() ? nullptr : _states.front().get());
}

::StateMachine::State* AbstractrActor::FindState(std::string_view name) const {
    for (const auto& s : _states)
        if (s->StateName == name) return s.get();
    return nullptr;
}

::StateMachine::State* AbstractrActor::ChgState(std::string_view stateName) {
    ::StateMachine::State* state = FindState(stateName);
    if (state) _stateMachine->ChgState(state);
    return state;
}

::StateMachine::State* AbstractrActor::ChgState(::StateMachine::State* state) {
    // Only the name is used: the actor enters its own state of that name, even when the pointer
    // belongs to another actor.
    return state ? ChgState(state->StateName) : nullptr;
}

bool AbstractrActor::CurStateIn(std::initializer_list<std::string_view> inStates) const {
    // Before Awake there is no machine, and the answer is then false for every name.
    const ::StateMachine::State* current = _stateMachine ? _stateMachine->CurrentState() : nullptr;
    if (!current) return false;
    for (std::string_view name : inStates)
        if (current->StateName == name) return true;
    return false;
}

bool AbstractrActor::CurStateIn(const std::vector<std::string>& inStates) const {
    const ::StateMachine::State* current = _stateMachine ? _stateMachine->CurrentState() : nullptr;
    if (!current) return false;
    for (const std::string& name : inStates)
        if (current->StateName == name) return true;
    return false;
}

bool AbstractrActor::IsDead() const { return CurStateIn({"Die"}); }

void AbstractrActor::OnAnimationEnd() {
    if (_stateMachine) _stateMachine->OnAnimationEnd();
}

void AbstractrActor::AutoFlip(int inputX) {
    ::Core::Movement* movement = _movement.get();
    // Zero means no input and keeps the facing. Other values are compared with FacingDirection
    // directly, so they must use the same numbers for left and right.
    if (!movement || inputX == 0 || inputX == movement->FacingDirection()) return;
    movement->Flip();
}

void AbstractrActor::Damage(AbstractrActor* damageFrom, int damage, int vertigoValue) {
    (void)damageFrom;
    if (IsDead()) return;
    ::Core::StateDataHolder* holder = _dataHolder.get();
    if (!holder) return;
    auto& data = holder->BaseData();
    // The sign of the damage is ignored: -5 hurts as much as 5. INT_MIN has no positive
    // counterpart and becomes INT_MAX, so the negation below cannot overflow.
    const int amount = damage == INT_MIN ? INT_MAX : (damage < 0 ? -damage : damage);
    holder->AddHP(-amount);
    // The killing hit still flashes, but the return after it keeps a stun from replacing "Die".
    if (data.HP <= 0) ChgState("Die");
    if (_hasRenderers) StartHurtFlash();
    if (data.HP <= 0) return;
    // A hit without stun power, or one landing during a stun, leaves both the gauge and the time
    // of the last stun hit alone.
    if (vertigoValue < 1 || CurStateIn({"Vertigo"})) return;
    const float now = static_cast<float>(engine::Time::time());
    // The gauge refills when the pause since the last stun hit exceeds the reset time: with 3
    // seconds, hits at 10 and 14 count separately.
    if (now > _lastVertigoHitTime + data.vertigoResetTime) data.vertigoValue = data.vertigoMaxValue;
    data.vertigoValue = SaturatingSub(data.vertigoValue, vertigoValue);
    // Each break makes the next one harder and shorter. With a maximum of 10 and 4 left, a hit of
    // 6 empties the gauge; maximum and gauge become 20 and the duration is halved. This happens
    // before ChgState, so the stun being entered already has the halved duration.
    if (data.vertigoValue <= 0) {
        data.vertigoMaxValue = SaturatingDouble(data.vertigoMaxValue);
        data.vertigoValue = data.vertigoMaxValue;
        data.vertigoDuration /= 2;
        ChgState("Vertigo");
    }
    _lastVertigoHitTime = now;
}

void AbstractrActor::StartHurtFlash() {
    for (auto& r : _spriteRenderers)
        if (engine::SpriteRenderer* renderer = r.get()) renderer->setMaterial(_HurtMaterial);
    _flashEnds.push_back(engine::Time::time() + _HurtMaterialTime);
}

void AbstractrActor::EndHurtFlash() {
    for (std::size_t i = 0; i < _spriteRenderers.size() && i < _spriteMaterials.size(); ++i)
        if (engine::SpriteRenderer* renderer = _spriteRenderers[i].get()) renderer->setMaterial(_spriteMaterials[i]);
}

void AbstractrActor::Update() {
    // Ends are queued in the order of the hits, so the front is the next one due. A long frame can
    // pass several of them, and each puts the recorded materials back.
    while (!_flashEnds.empty() && engine::Time::time() >= _flashEnds.front()) {
        _flashEnds.pop_front();
        EndHurtFlash();
    }
    if (!_core || !_core->listed() || !_stateMachine) return;
    ::StateMachine::State* current = _stateMachine->CurrentState();
    if (!current) return;
    // A state without a clip gets no clip-end event, so the end is reported here instead, on a
    // later frame than the entry: entered on frame 100, it passes on at 101. Its LogicUpdate is
    // not run.
    if (current->passesOnWithoutClip()) {
        if (engine::Time::frameCount() > current->enteredFrame()) _stateMachine->OnAnimationEnd();
        return;
    }
    current->LogicUpdate();
}

void AbstractrActor::FixedUpdate() {
    if (!_core || !_core->listed() || !_stateMachine) return;
    if (::StateMachine::State* current = _stateMachine->CurrentState()) current->PhysicsUpdate();
}

MIMIC_REGISTER(AbstractrActor) {
    type.field("showName", &AbstractrActor::showName)
        .field("_HurtMaterial", &AbstractrActor::_HurtMaterial)
        .field("_HurtMaterialTime", &AbstractrActor::_HurtMaterialTime)
        .method("OnAnimationEnd", &AbstractrActor::OnAnimationEnd)
        .method("AutoFlip", &AbstractrActor::AutoFlip);
}
