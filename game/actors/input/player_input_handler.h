#pragma once
// The hero's intent source and the small input components of the HUD. PlayerInputHandler turns
// the scene's named input actions, the on-screen joystick (over the bus) and drags of the map view
// into the actor's intent; it keeps a lock-on target in a box around the hero and forwards the
// action, skip and avatar buttons to the bus.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/input/input_action.h"
#include "engine/input/on_screen_control.h"
#include "engine/input/on_screen_stick.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_handlers.h"
#include "game/actors/input_handler.h"
#include "game/actors/skills/skill.h"
#include "game/framework/msg_event.h"
#include "game/framework/msg_key.h"

class Actor;

class PlayerInputHandler : public engine::Component, public Input::InputHandler {
public:
    static inline const std::string _mapCameraName = "MapCamera";
    static constexpr int imitateSkillIndex = 3;

    bool _working = true;
    engine::Ref<engine::input::OnScreenStick> joystick;
    engine::Vec2 _move{};
    engine::Vec2 _lastMove{};
    engine::Vec2 _lookDir{};
    engine::Vec2 _rawMove{};
    bool _inputAttack = false;
    std::vector<engine::Ref<Skill>> _skillInputs;
    engine::Ref<Actor> _actor;
    MsgFramework::MsgKey _progressCompleteKey;
    float _dragMapAmount = 1;
    engine::Ref<engine::GameObject> _mapCamera;
    int _maxMapOffset = 0;
    bool _looking = false;
    engine::Ref<engine::GameObject> _lookTarget;
    // The marker's template in data; the marker in the scene once started.
    std::shared_ptr<engine::Template> lookMark;
    engine::Ref<engine::GameObject> _lookMark;
    MsgFramework::MsgKey _skillActive;
    engine::Vec2 size{24, 11};
    engine::LayerMask targetLayer;

    void Working(bool working) override;
    engine::Vec2 GetMove() override { return _working ? _move : engine::Vec2{}; }
    engine::Vec2 GetLastMove() override { return _working ? _lastMove : engine::Vec2{}; }
    void SetLastMove(engine::Vec2 v) override { _lastMove = v; }
    bool Looking() override { return _looking; }
    engine::Vec2 GetLook() override { return _lookDir; }
    void SetLook(engine::GameObject* target, bool always) override;
    std::vector<engine::Ref<Skill>>* GetSkillInputs() override { return &_skillInputs; }
    bool GetInputAttack() override { return _inputAttack; }

    void OnMoveInput(const engine::input::CallbackContext& context);
    void OnAttackInput(const engine::input::CallbackContext& context);
    void OnSkillInput(const engine::input::CallbackContext& context);
    void OnActionInput(const engine::input::CallbackContext& context);
    void OnAvatarInput(const engine::input::CallbackContext& context);
    void OnSkipInput(const engine::input::CallbackContext& context);

    void OnPointerDrag(const engine::ui::PointerEventData& e);
    void OnPointerUp(const engine::ui::PointerEventData& e);
    void OnMapDrag(const engine::ui::PointerEventData& e);

    bool LockNear();
    void ResetMoveInput();
    // The slot digit of a skill action's name (its seventh character); -1 when there is none.
    static int SlotOf(const std::string& actionName);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // The skill calls and the charge zoom, kept apart for the hero's tests.
    virtual bool SkillCheck(Skill& skill);
    virtual void SkillExcute(Skill& skill);

private:
    void LookAction();
    void CancelLook();
    bool WorkingOrShowing() const;
    bool listening_ = false;
    // The last press of the channel slot fired its skill; its release may end that lead-in.
    bool _channelPressFired = false;
};

// An on-screen button whose gamepad control path is set in data.
class MyOnScreenButton : public engine::input::OnScreenButton {
public:
    std::string m_ControlPath;
    std::string ControlPath() const override { return m_ControlPath; }
};

// Re-presses its button every `timeRequired` seconds while held.
class LongPressDetector : public engine::Component {
public:
    float timeRequired = 2;
    double pressedTime = 0;
    bool isPressing = false;
    engine::Ref<MyOnScreenButton> myOnScreenButton;

    void PressDown();
    void PressUp();

protected:
    void Awake() override;
    void Update() override;
};

// Publishes the pointer gestures of its touch area on the bus. On the joystick's object it goes
// after the stick, so that listeners read the moved stick.
class ScreenPointerReciver : public engine::Component,
                             public engine::ui::IPointerDownHandler,
                             public engine::ui::IDragHandler,
                             public engine::ui::IPointerUpHandler {
public:
    MsgFramework::MsgEvent _eventDrag = MsgFramework::MsgEvent::PointerDrag;
    bool hasUp = true;
    MsgFramework::MsgEvent _eventUp = MsgFramework::MsgEvent::PointerUp;
    MsgFramework::MsgKey _pointDragEventKey;
    MsgFramework::MsgKey _pointUpEventKey;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;

protected:
    void Awake() override;
};

// The aim arrow around the hero.
class LookDirShow : public engine::Component {
public:
    float radius = 1;
    engine::Vec2 startOffset{};
    float _angle = 0;
    engine::Ref<engine::GameObject> _player;
    engine::Ref<PlayerInputHandler> _inputHandler;
    engine::Ref<Actor> _playerActor;
    engine::Ref<engine::SpriteRenderer> _sr;

protected:
    void Start() override;
    void FixedUpdate() override;
};

// The hero's lock toggle skill object: locks the nearest monster, or cancels a running lock.
class LookNearEnemy : public engine::Component {
public:
    engine::Ref<engine::Component> _actorHolder;
    engine::Ref<PlayerInputHandler> _inputHandler;

protected:
    void Start() override;
};
