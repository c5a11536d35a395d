/*
 * Drives two skill widgets from messages: a slot button with icon, cool-down fill and active mark,
 * and a channel bar belonging to the actor above it. Both build their message keys in Awake and
 * listen only between OnEnable and OnDisable. The button also searches for the player to get its
 * first icon; a change message or a found player sets _inited, which ends that search. The bar
 * goes from OnStart through OnProgress to OnComplete, which empties and hides it.
 */
#include "game/presentation/ui/skill_hud.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "game/actors/actor.h"
#include "game/actors/core/movement.h"
#include "game/actors/core/skill_controller.h"
#include "game/framework/msg_core.h"
#include "game/actors/skills/skill.h"
#include "game/presentation/ui/hud_text.h"

using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgKey;
using MsgFramework::MsgTopic;
using SkillAsset = std::shared_ptr<SkillDefine>;

namespace UI {

void UISkillButton::Awake() {
    std::optional<std::string> slot = BindData::SkillSlotOfName(gameObject()->name());
    // Without a slot the keys are never built, so OnEnable and OnDisable both test this flag
    // before using them.
    _hasSlot = slot.has_value();
    if (_hasSlot) {
        _nameIndex = *slot;
        // The suffix must equal the one the sender builds: actorName "Hero" on an object named
        // "Skill_3" listens under "Hero3".
        std::string suffix = actorName + _nameIndex;
        _skillChgMsgKey = MsgKey::Build(MsgTopic::Skill, MsgEvent::Change, suffix);
        _skillCoolTimeKey = MsgKey::Build(MsgTopic::Skill, MsgEvent::CoolTime, suffix);
        _skillActive = MsgKey::Build(MsgTopic::Skill, MsgEvent::Active, suffix);
    } else {
        engine::Log::Warning(gameObject()->path() +
                             ": a skill button's name must end in \"_\" and a slot number; this one shows nothing");
    }
    if (_activeMark) _activeMark->SetActive(false);
}

void UISkillButton::OnEnable() {
    if (!_hasSlot) return;
    MsgCore<SkillAsset>::Listen(_skillChgMsgKey, this, &UISkillButton::OnSkillChange);
    MsgCore<float>::Listen(_skillCoolTimeKey, this, &UISkillButton::OnCoolTime);
    MsgCore<bool>::Listen(_skillActive, this, &UISkillButton::OnActive);
    // Enabling again restarts the search as long as no icon source has been found.
    if (!_inited) StartRoutine(FirstIcon());
}

void UISkillButton::OnDisable() {
    if (!_hasSlot) return;
    // Each Listen in OnEnable needs its matching Remove here, with the same key and method, or a
    // disabled button would go on receiving messages.
    MsgCore<SkillAsset>::Remove(_skillChgMsgKey, this, &UISkillButton::OnSkillChange);
    MsgCore<float>::Remove(_skillCoolTimeKey, this, &UISkillButton::OnCoolTime);
    MsgCore<bool>::Remove(_skillActive, this, &UISkillButton::OnActive);
}

// A null skill leaves the previous picture in place, yet still counts as an answer and stops the
// search.
void UISkillButton::OnSkillChange(const SkillAsset& skill) {
    if (skill && _image) {
        _image->setSprite(skill->UISprite);
        _image->color = skill->UISpriteColor;
    }
    _inited = true;
}

void UISkillButton::OnCoolTime(float fraction) {
    if (!_coolTimeImage) return;
    _coolTimeImage->setFillAmount(std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f);
}

void UISkillButton::OnActive(bool active) {
    if (!_activeMark) return;
    _active = active;
    _activeMark->SetActive(active);
}

// The caller must pass a player that is not null.
bool UISkillButton::ShowSlotOf(engine::GameObject* player) {
    _player.reset(player);
    auto* controller = player->GetComponentInChildren<Core::SkillController>(true);
    if (controller) {
        const auto& skills = controller->GetSkills();
        // Starting at the size makes a failed parse land out of range. With 4 skills, "2" reads
        // skills[2], while a number too large for size_t leaves slot at 4 and is turned down.
        std::size_t slot = skills.size();
        std::from_chars(_nameIndex.data(), _nameIndex.data() + _nameIndex.size(), slot);
        if (slot < skills.size() && skills[slot]) OnSkillChange(skills[slot]->SkillSet());
    }
    // Set even when the slot held no skill: one found player ends the search, and later icons come
    // by message.
    _inited = true;
    return true;
}

engine::Routine UISkillButton::FirstIcon() {
    // One look now, then ten more 0.2 s apart.
    for (int look = 0; look <= 10 && !_inited; ++look) {
        if (look > 0) co_await engine::WaitForSeconds(0.2f);
        // A change message may have arrived during the wait, and its icon must not be overwritten
        // by a look at the player.
        if (_inited) co_return;
        if (engine::GameObject* player = engine::GameObject::FindWithTag("Player")) {
            ShowSlotOf(player);
            co_return;
        }
    }
}

void UISkillProgress::Awake() {
    _actor.reset(GetComponentInParent<Actor>());
    // The name is read once, so renaming the actor afterwards would leave the bar on the old keys.
    std::string name = _actor ? _actor->gameObject()->name() : std::string();
    if (!_actor) engine::Log::Warning(gameObject()->path() + ": the channel bar has no actor above it");
    _progressStartKey = MsgKey::Build(MsgTopic::Skill, MsgEvent::ProgressStart, name);
    _progressingKey = MsgKey::Build(MsgTopic::Skill, MsgEvent::Progressing, name);
    _progressCompleteKey = MsgKey::Build(MsgTopic::Skill, MsgEvent::ProgressComplete, name);
}

void UISkillProgress::OnEnable() {
    MsgCore<float>::Listen(_progressStartKey, this, &UISkillProgress::OnStart);
    MsgCore<float>::Listen(_progressingKey, this, &UISkillProgress::OnProgress);
    MsgCore<float>::Listen(_progressCompleteKey, this, &UISkillProgress::OnComplete);
}

void UISkillProgress::OnDisable() {
    MsgCore<float>::Remove(_progressStartKey, this, &UISkillProgress::OnStart);
    MsgCore<float>::Remove(_progressingKey, this, &UISkillProgress::OnProgress);
    MsgCore<float>::Remove(_progressCompleteKey, this, &UISkillProgress::OnComplete);
}

void UISkillProgress::OnStart(float) {
    if (_parent) _parent->SetActive(true);
    if (!_slider) return;
    int facing = 0;
    if (_actor && _actor->Movement()) facing = _actor->Movement()->FacingDirection();
    engine::Vec3 scale = _slider->gameObject()->localScale();
    // Taking the absolute value first makes the sign depend on facing alone: a scale of 1.5 or
    // -1.5 becomes -1.5 when facing is -1, however often a channel starts. Without an actor or
    // movement, facing stays 0 and the scale positive.
    scale.x = facing >= 0 ? std::fabs(scale.x) : -std::fabs(scale.x);
    _slider->gameObject()->setLocalScale(scale);
}

void UISkillProgress::OnProgress(float value) {
    if (_slider) _slider->setValue(value);
}

void UISkillProgress::OnComplete(float) {
    // Emptied before hiding, so the next start does not show the last channel's value.
    if (_slider) _slider->setValue(0);
    if (_parent) _parent->SetActive(false);
}

MIMIC_REGISTER(UISkillButton) {
    type.field("_image", &UISkillButton::_image)
        .field("_coolTimeImage", &UISkillButton::_coolTimeImage)
        .field("_activeMark", &UISkillButton::_activeMark)
        .field("actorName", &UISkillButton::actorName);
}
MIMIC_REGISTER(UISkillProgress) {
    // Only the two widget references are registered; the actor and keys are worked out in Awake.
    type.field("_parent", &UISkillProgress::_parent).field("_slider", &UISkillProgress::_slider);
}

}  // namespace UI
