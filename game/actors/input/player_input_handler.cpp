/*
 * Turns input actions, joystick drags and pointer messages into the hero's movement, aim, attack
 * flag and skill calls. Moves set the aim directly until a target is locked; from then on
 * FixedUpdate aims at the target at each physics step and either finds a successor or hands the
 * aim back when the target is lost. Skill presses pick a slot from the action's name, and the
 * channelled slot also reacts to its release. The smaller components feed this handler or show its
 * state: pointer events go over the message bus, long presses become queued button input, and the
 * aim marker reads the look direction.
 */
#include "game/actors/input/player_input_handler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/lifecycle.h"
#include "engine/core/time.h"
#include "engine/input/device.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics2d.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "game/actors/actor.h"
#include "game/actors/skills/simple_movers.h"
#include "game/actors/skills/skill_calls.h"
#include "game/dungeon/generator/room_generators.h"
#include "game/framework/msg_core.h"
#include "game/gamedata/game_setting_manager.h"
#include "game/presentation/effects/effect_manager.h"
#include "game/story/story_manager.h"

using MsgFramework::MsgCore;
using MsgFramework::MsgKey;
using MsgFramework::MsgEvent;
using MsgFramework::MsgTopic;
using PointerBus = MsgCore<engine::ui::PointerEventData>;

namespace {

engine::Vec2 Xy(engine::Vec3 v) { return {v.x, v.y}; }

// The length includes z but the result drops it, so the vector can be shorter than 1: (3, 0, 4)
// gives (0.6, 0). Lengths of 1e-5 or less give the zero vector.
engine::Vec2 Direction3(engine::Vec3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length <= 1e-5f ? engine::Vec2{} : engine::Vec2{v.x / length, v.y / length};
}

// Only a live actor in play can be locked or stay locked: not a gone, switched-off or dying
// object, nor a fallen actor still lying there.
bool Lockable(engine::GameObject* target) {
    if (!target || target->isDestroying() || !target->activeInHierarchy()) return false;
    // The collider found by a lock may sit on a child of the actor, so the parent is asked too. A
    // target with no actor in either place counts as lockable.
    const AbstractrActor* actor = target->GetComponent<AbstractrActor>();
    if (!actor && target->parent()) actor = target->parent()->GetComponent<AbstractrActor>();
    return !actor || !actor->IsDead();
}

}  // namespace

void PlayerInputHandler::Awake() {
    _skillInputs.clear();
    _actor.reset(GetComponent<Actor>());
    // The key carries this object's name, so the channel's end is sent under that name and not to
    // every listener of the event.
    _progressCompleteKey = MsgKey::Build(MsgTopic::Skill, MsgEvent::ProgressComplete, gameObject()->name());
}

void PlayerInputHandler::Start() {
    joystick.reset(engine::GameObject::FindObjectOfType<engine::input::OnScreenStick>());
    _mapCamera.reset(engine::GameObject::FindWithTag(_mapCameraName));
    _skillActive = MsgKey::Build(MsgTopic::Skill, MsgEvent::Active, "Player4");
    if (lookMark) {
        // A mark already in the scene is reused before a new one is made. It stays off until
        // LookAction places it on a target.
        engine::GameObject* mark = engine::GameObject::FindByName("LookMark");
        if (!mark) mark = engine::Instantiate(*lookMark, engine::Vec3{});
        if (mark) mark->SetActive(false);
        _lookMark.reset(mark);
    }
}

void PlayerInputHandler::OnEnable() {
    // The flag pairs each set of Listen calls with one set of Remove calls, so a repeated enable
    // cannot register the handlers twice.
    if (listening_) return;
    listening_ = true;
    PointerBus::Listen(MsgTopic::Input, MsgEvent::PointerDrag, this, &PlayerInputHandler::OnPointerDrag);
    PointerBus::Listen(MsgTopic::Input, MsgEvent::PointerUp, this, &PlayerInputHandler::OnPointerUp);
    PointerBus::Listen(MsgTopic::Input, MsgEvent::MapDrag, this, &PlayerInputHandler::OnMapDrag);
}

void PlayerInputHandler::OnDisable() {
    if (!listening_) return;
    listening_ = false;
    PointerBus::Remove(MsgTopic::Input, MsgEvent::PointerDrag, this, &PlayerInputHandler::OnPointerDrag);
    PointerBus::Remove(MsgTopic::Input, MsgEvent::PointerUp, this, &PlayerInputHandler::OnPointerUp);
    PointerBus::Remove(MsgTopic::Input, MsgEvent::MapDrag, this, &PlayerInputHandler::OnMapDrag);
}

// The flag gates skill and avatar input, and action and skip input unless a story is showing. The
// move and attack callbacks in this class record their values whatever it says.
void PlayerInputHandler::Working(bool working) {
    if (!working) ResetMoveInput();
    _working = working;
}

void PlayerInputHandler::ResetMoveInput() {
    if (joystick) joystick->Release();
}

void PlayerInputHandler::OnMoveInput(const engine::input::CallbackContext& context) {
    if (context.performed()) {
        _rawMove = context.ReadValue<engine::Vec2>();
        _move = _rawMove;
        // _lastMove outlives the release, which clears only _move, so FixedUpdate can turn the aim
        // back to it when a lock ends. During a lock _lookDir belongs to LookAction and is left
        // alone here.
        _lastMove = _rawMove;
        if (!_looking) _lookDir = _rawMove;
    } else if (context.canceled()) {
        _move = {};
    }
}

void PlayerInputHandler::OnPointerDrag(const engine::ui::PointerEventData&) {
    if (!joystick) joystick.reset(engine::GameObject::FindObjectOfType<engine::input::OnScreenStick>());
    // Without a joystick there is nothing to read.
    if (!joystick) return;
    // The event only signals that something moved; the values come from the stick's own axes.
    _move = {joystick->Horizontal(), joystick->Vertical()};
    _lastMove = _move;
    if (!_looking) _lookDir = _move;
}

void PlayerInputHandler::OnPointerUp(const engine::ui::PointerEventData&) { _move = {}; }

void PlayerInputHandler::OnAttackInput(const engine::input::CallbackContext& context) {
    if (context.performed())
        _inputAttack = true;
    else if (context.canceled())
        _inputAttack = false;
}

// The slot is the single digit at index 6 of the action name: "Skill_2" gives 2, "Skill_12" gives
// 1, and a name with a letter there gives -1.
int PlayerInputHandler::SlotOf(const std::string& actionName) {
    // A name too short to have a seventh character has no slot.
    if (actionName.size() < 7) return -1;
    const char digit = actionName[6];
    return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

void PlayerInputHandler::OnSkillInput(const engine::input::CallbackContext& context) {
    if (!_working) return;
    const int slot = SlotOf(context.actionName());
    if (slot < 0) return;
    if (context.started()) {
        // A digit can name a slot beyond the hero's skills; such a press does nothing, as does one
        // on a slot whose skill is gone.
        if (slot >= static_cast<int>(_skillInputs.size())) return;
        Skill* skill = _skillInputs[static_cast<size_t>(slot)].get();
        if (!skill) return;
        if (slot == imitateSkillIndex) {
            // Asked before SkillExcute, since running the skill can change the answer. The result
            // is kept for the release, which uses it to tell its own lead-in from another skill's.
            _channelPressFired = SkillCheck(*skill);
            if (_channelPressFired)
                if (EffectManager* m = EffectManager::instance.get()) m->ZoomInStart();
        }
        SkillExcute(*skill);
    } else if (context.canceled() && slot == imitateSkillIndex) {
        // The release ends the channel this press started, in its lead-in ("Skill") as in the
        // channel itself, so a tap channels nothing. From any other state (dead, frozen on
        // arrival, stunned, another skill's lead-in) the hero is left where it is.
        Actor* actor = _actor.get();
        if (actor && (actor->CurStateIn({"SkillLoop"}) || (_channelPressFired && actor->CurStateIn({"Skill"}))))
            actor->ChgState("Idle");
        _channelPressFired = false;
        // The progress value goes back to 0 and the zoom ends on this slot's release even if the
        // state test above left the actor alone.
        MsgCore<float>::Invoke(_progressCompleteKey, 0.0f);
        if (EffectManager* m = EffectManager::instance.get()) m->ZoomInEnd();
    }
}

// Action and skip must still work while a story is on screen, even with the hero's own input
// switched off.
bool PlayerInputHandler::WorkingOrShowing() const {
    if (_working) return true;
    StoryManager* story = StoryManager::instance.get();
    return story && story->isShowing;
}

void PlayerInputHandler::OnActionInput(const engine::input::CallbackContext& context) {
    if (context.started() && WorkingOrShowing()) MsgCore<float>::Invoke(MsgTopic::Input, MsgEvent::Action, 1.0f);
}

void PlayerInputHandler::OnSkipInput(const engine::input::CallbackContext& context) {
    if (context.started() && WorkingOrShowing()) MsgCore<float>::Invoke(MsgTopic::Input, MsgEvent::Skip, 1.0f);
}

void PlayerInputHandler::OnAvatarInput(const engine::input::CallbackContext& context) {
    if (context.started() && _working) MsgCore<float>::Invoke(MsgTopic::Input, MsgEvent::Avatar, 1.0f);
}

bool PlayerInputHandler::LockNear() {
    // A box without area means that locking is not set up, so no query is made.
    if (size.x <= 0 || size.y <= 0) return false;
    const engine::Vec2 hero = Xy(gameObject()->position());
    const std::vector<engine::Collider2D*> found = engine::Physics2D::OverlapBoxAll(hero, size, 360, targetLayer);
    if (found.empty()) return false;
    float best = 100;
    engine::GameObject* nearest = nullptr;
    for (engine::Collider2D* collider : found) {
        engine::GameObject* candidate = collider->gameObject();
        // Filtered before distances are compared, so a fallen enemy at the hero's feet cannot win
        // over a live one further off.
        if (!Lockable(candidate)) continue;
        const float d = engine::Vec2::Distance(hero, Xy(candidate->position()));
        if (!nearest || d < best) {
            best = std::min(d, best);
            nearest = candidate;
        }
    }
    // Colliders may have been found with none of them lockable; the false lets FixedUpdate go on
    // to drop the lock.
    if (!nearest) return false;
    SetLook(nearest, true);
    return true;
}

// With always set, the target is locked: listeners are told and FixedUpdate places the mark and
// aim from its next step on. Without it, the mark and aim are set once, right here, and _looking
// keeps its value. A null target ends the lock.
void PlayerInputHandler::SetLook(engine::GameObject* target, bool always) {
    if (!target) {
        CancelLook();
        return;
    }
    _lookTarget.reset(target);
    if (!always) {
        LookAction();
        return;
    }
    MsgCore<bool>::Invoke(_skillActive, true);
    _looking = true;
}

void PlayerInputHandler::LookAction() {
    engine::GameObject* target = _lookTarget.get();
    if (!target) return;
    if (engine::GameObject* mark = _lookMark.get()) {
        mark->setPosition(target->position());
        mark->SetActive(true);
    }
    _lookDir = Direction3(target->position() - gameObject()->position());
}

// The aim direction is left as it was; FixedUpdate restores it itself after calling this.
void PlayerInputHandler::CancelLook() {
    _looking = false;
    if (engine::GameObject* mark = _lookMark.get()) mark->SetActive(false);
    MsgCore<bool>::Invoke(_skillActive, false);
}

void PlayerInputHandler::FixedUpdate() {
    if (!_looking) return;
    if (Lockable(_lookTarget.get())) {
        LookAction();
        return;
    }
    // Cleared before the search, so no lost target lingers if nothing replaces it. When LockNear
    // succeeds, the early return keeps the new lock from being cancelled; the aim turns to the new
    // target on the next step.
    _lookTarget.reset();
    if (GameSettingManager::instance().settings.EnemyDeadAutoLock && LockNear()) return;
    CancelLook();
    // The lock let go of its fallen target: the aim follows the hero's moves again, not the spot
    // where the target lay.
    if (_lastMove.sqrLength() > 0) _lookDir = _lastMove;
}

void PlayerInputHandler::OnMapDrag(const engine::ui::PointerEventData& e) {
    if (!_mapCamera) _mapCamera.reset(engine::GameObject::FindWithTag(_mapCameraName));
    engine::GameObject* camera = _mapCamera.get();
    if (!camera) return;
    auto* follow = camera->GetComponent<Basic::Behavior::FollowPlayer>();
    if (!follow) return;
    // Following is switched off first, otherwise the camera would be drawn back to the hero
    // against the drag.
    follow->isFollow = false;
    engine::Vec3 p = camera->position();
    // The camera moves against the pointer, so the map appears to move with it: a drag of 10 to
    // the right at an amount of 0.1 shifts the camera 1 to the left.
    p.x -= e.delta.x * _dragMapAmount;
    p.y -= e.delta.y * _dragMapAmount;
    // The generator is looked up only while the limit is 0, and the size found is then kept. Until
    // a generator gives one, the bound is 0 and the clamps below hold the camera at x 0, y 0.
    if (_maxMapOffset == 0)
        if (auto* generator = engine::GameObject::FindObjectOfType<BFSMapGenerator>()) _maxMapOffset = generator->_boxSize;
    // A negative size would put the upper limit below the lower one, so it is raised to 0.
    const float bound = static_cast<float>(std::max(0, _maxMapOffset));
    p.x = engine::Clamp(p.x, 0, bound);
    p.y = engine::Clamp(p.y, 0, bound);
    camera->setPosition(p);
}

bool PlayerInputHandler::SkillCheck(Skill& skill) { return SkillCalls::Check(skill); }
void PlayerInputHandler::SkillExcute(Skill& skill) { SkillCalls::Excute(skill); }

void LongPressDetector::Awake() { myOnScreenButton.reset(GetComponent<MyOnScreenButton>()); }

// Update measures the hold from this moment, so every new press starts a full waiting time.
void LongPressDetector::PressDown() {
    isPressing = true;
    pressedTime = engine::Time::time();
}

void LongPressDetector::PressUp() {
    isPressing = false;
    pressedTime = 0;
}

void LongPressDetector::Update() {
    // A zero or negative hold time would re-press every frame: it never repeats.
    if (!isPressing || timeRequired <= 0) return;
    const double now = engine::Time::time();
    // A tiny allowance keeps a hold of exactly the required time from missing by rounding.
    if (now - pressedTime + 1e-6 < timeRequired) return;
    // The clock restarts here, which makes a continued hold repeat: pressed at 2.0 with
    // timeRequired 0.5, it fires at about 2.5 and again at about 3.0.
    pressedTime = now;
    MyOnScreenButton* button = myOnScreenButton.get();
    if (!button) return;
    // Two state events built in the same frame would share their starting state, and the second
    // (back to 0) would then change nothing: the press and the release are queued as values.
    engine::input::Device* device = button->targetDevice();
    engine::input::Layout layout;
    std::string control;
    // A button without a device, or a path that does not parse, queues nothing; the hold simply
    // waits for its next turn.
    if (!device || !engine::input::ParseControlPath(button->ControlPath(), layout, control)) return;
    engine::input::InputSystem::QueueControl(*device, control, 1.0f);
    engine::input::InputSystem::QueueControl(*device, control, 0.0f);
}

// The keys are built once from the event fields, so changing those fields after waking has no
// effect on what is sent.
void ScreenPointerReciver::Awake() {
    _pointDragEventKey = MsgKey::Build(MsgTopic::Input, _eventDrag);
    _pointUpEventKey = MsgKey::Build(MsgTopic::Input, _eventUp);
}

// The first touch is sent as a drag, so listeners react before the pointer has moved at all.
void ScreenPointerReciver::OnPointerDown(engine::ui::PointerEventData& e) { PointerBus::Invoke(_pointDragEventKey, e); }
void ScreenPointerReciver::OnDrag(engine::ui::PointerEventData& e) { PointerBus::Invoke(_pointDragEventKey, e); }
void ScreenPointerReciver::OnPointerUp(engine::ui::PointerEventData& e) {
    // Without hasUp the release is kept quiet, and listeners of the up event hear nothing from
    // this area.
    if (hasUp) PointerBus::Invoke(_pointUpEventKey, e);
}

void LookDirShow::Start() {
    // The hero is read from the parent link now, because SetParent below replaces that link with
    // the holder. Every reference to the hero has to be taken before then.
    engine::GameObject* parent = gameObject()->parent();
    _player.reset(parent);
    _sr.reset(GetComponent<engine::SpriteRenderer>());
    if (!parent) return;
    _inputHandler.reset(parent->GetComponent<PlayerInputHandler>());
    _playerActor.reset(parent->GetComponent<Actor>());
    engine::GameObject* holder = engine::World::CreateGameObject("LookDir");
    holder->AddComponent<Basic::Behavior::FollowPlayer>();
    holder->setPosition(parent->position());
    // Under its own holder the marker no longer inherits the hero's scale, so mirroring the hero's
    // object does not mirror it.
    gameObject()->SetParent(holder, true);
}

void LookDirShow::FixedUpdate() {
    PlayerInputHandler* handler = _inputHandler.get();
    engine::GameObject* hero = _player.get();
    if (!handler || !hero) return;
    Actor* actor = _playerActor.get();
    // While the actor is in its Wait state the marker is hidden and its position is left alone; it
    // is placed afresh on the first step after that.
    const bool waiting = actor && actor->StateMachine().CurrentState() == actor->Wait();
    if (_sr) _sr->setEnabled(!waiting);
    if (waiting) return;
    const engine::Vec2 look = handler->GetLook();
    const engine::Vec2 dir = look.normalized();
    // For a hero at (2, 1), no offset, radius 1.5 and a look of (0, 2), the direction is (0, 1),
    // the marker stands at (2, 2.5) and the angle is 90 degrees.
    const engine::Vec2 at = Xy(hero->position()) + startOffset + dir * radius;
    gameObject()->setPosition({at.x, at.y, 0});
    _angle = look.sqrLength() > 0 ? std::atan2(look.y, look.x) * engine::kRad2Deg : 0;
    gameObject()->setRotation(_angle);
}

void LookNearEnemy::Start() {
    AbstractrActor* firing = SkillCalls::FiringActor(*gameObject());
    // The actor that fired this object is preferred; the tagged player is the fallback when there
    // is none.
    engine::GameObject* hero = firing ? firing->gameObject() : engine::GameObject::FindWithTag("Player");
    _inputHandler.reset(hero ? hero->GetComponent<PlayerInputHandler>() : nullptr);
    PlayerInputHandler* handler = _inputHandler.get();
    if (!handler) return;
    // Each start works as a toggle: an existing lock is dropped, otherwise the nearest target is
    // sought. If none is found, the handler stays unlocked.
    if (handler->Looking())
        handler->SetLook(nullptr, false);
    else
        handler->LockNear();
}

MIMIC_REGISTER(PlayerInputHandler) {
    type.field("_working", &PlayerInputHandler::_working)
        .field("_dragMapAmount", &PlayerInputHandler::_dragMapAmount)
        .field("lookMark", &PlayerInputHandler::lookMark)
        .field("size", &PlayerInputHandler::size)
        .field("targetLayer", &PlayerInputHandler::targetLayer)
        .method("OnMoveInput", &PlayerInputHandler::OnMoveInput)
        .method("OnAttackInput", &PlayerInputHandler::OnAttackInput)
        .method("OnSkillInput", &PlayerInputHandler::OnSkillInput)
        .method("OnActionInput", &PlayerInputHandler::OnActionInput)
        .method("OnAvatarInput", &PlayerInputHandler::OnAvatarInput)
        .method("OnSkipInput", &PlayerInputHandler::OnSkipInput)
        .method("ResetMoveInput", &PlayerInputHandler::ResetMoveInput);
}
MIMIC_REGISTER(MyOnScreenButton) { type.field("m_ControlPath", &MyOnScreenButton::m_ControlPath); }
MIMIC_REGISTER(LongPressDetector) {
    type.field("timeRequired", &LongPressDetector::timeRequired)
        .method("PressDown", &LongPressDetector::PressDown)
        .method("PressUp", &LongPressDetector::PressUp);
}
MIMIC_REGISTER(ScreenPointerReciver) {
    type.field("_eventDrag", &ScreenPointerReciver::_eventDrag)
        .field("hasUp", &ScreenPointerReciver::hasUp)
        .field("_eventUp", &ScreenPointerReciver::_eventUp);
}
MIMIC_REGISTER(LookDirShow) {
    type.field("radius", &LookDirShow::radius).field("startOffset", &LookDirShow::startOffset);
}
MIMIC_REGISTER(LookNearEnemy) {}
