#pragma once
// The on-screen skill buttons and the channel bar over an actor. Both learn everything from the
// bus, keyed by actor name and slot: a button named "<text>_<digits>" hears
// Skill/Change|CoolTime|Active with the suffix actorName + digits; a button whose name has no such
// slot stays inert. The bar hears Skill/ProgressStart|Progressing|ProgressComplete with its actor's
// object name as it stands, "(Clone)" included, as the skills send them.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/routine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/framework/msg_key.h"

class Actor;
class SkillDefine;

namespace UI {

class UISkillButton : public engine::Component {
public:
    std::string _nameIndex;
    engine::Ref<engine::ui::Image> _image;
    engine::Ref<engine::ui::Image> _coolTimeImage;
    engine::Ref<engine::GameObject> _activeMark;
    MsgFramework::MsgKey _skillChgMsgKey;
    MsgFramework::MsgKey _skillCoolTimeKey;
    MsgFramework::MsgKey _skillActive;
    bool _inited = false;
    engine::Ref<engine::GameObject> _player;
    std::string actorName = "Player";
    bool _active = false;

    // False when the object's name gives no slot (the button then hears nothing).
    bool HasSlot() const { return _hasSlot; }
    void OnSkillChange(const std::shared_ptr<SkillDefine>& skill);
    void OnCoolTime(float fraction);
    void OnActive(bool active);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine FirstIcon();
    bool ShowSlotOf(engine::GameObject* player);
    bool _hasSlot = false;
};

class UISkillProgress : public engine::Component {
public:
    engine::Ref<engine::GameObject> _parent;
    engine::Ref<engine::ui::Slider> _slider;
    engine::Ref<Actor> _actor;
    MsgFramework::MsgKey _progressStartKey;
    MsgFramework::MsgKey _progressingKey;
    MsgFramework::MsgKey _progressCompleteKey;

    void OnStart(float ignored);
    void OnProgress(float value);
    void OnComplete(float ignored);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace UI
