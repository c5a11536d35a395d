/*
 * Takes a skill slot from request to spawned object. Excute asks Check, then FireCurrentStep
 * changes the actor's state and either hands Spawn to a progress channel or queues it for a
 * delayed GeneratePrefab. Update counts down the timers that gate the next shot: cool-down, combo
 * window and minimum wait between steps. Awake has to run first, since it finds the actor and
 * builds the message keys that SetSkill and Update publish under.
 */
#include "game/actors/skills/skill.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "game/actors/abstractr_actor.h"
#include "game/actors/combat/contact_handlers.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/combat/touch_trigger.h"
#include "game/actors/core/movement.h"
#include "game/actors/core/state_data_holder.h"
#include "game/actors/input_handler.h"
#include "game/actors/skills/simple_movers.h"
#include "game/actors/state_machine/weapon_show.h"
#include "game/actors/i_progress.h"
#include "game/framework/msg_core.h"
#include "game/presentation/effects/effect_manager.h"

namespace {

// Erases every occurrence, so "Slime(Clone)(Clone)" gives "Slime". Awake builds the message keys
// from the result, so a spawned actor uses the same keys as one without the suffix.
std::string WithoutClone(std::string name) {
    static constexpr std::string_view clone = "(Clone)";
    for (auto at = name.find(clone); at != std::string::npos; at = name.find(clone)) name.erase(at, clone.size());
    return name;
}

float NotNegative(float seconds) { return seconds > 0 ? seconds : 0; }

constexpr int kPlayerLayer = 6;
constexpr int kEnemyLayer = 7;

}  // namespace

// A skill's mask names its caster's foes: the hero's layer or the monsters' stands for "the other
// side". So a monster's shot never hurts monsters, itself included, and the same skill fired by
// the hero in that monster's form hurts monsters and never the hero.
engine::LayerMask Skill::TargetsFor(engine::LayerMask mask, bool heroCaster) {
    // Layers 7, 10 and 11 make the mask 128 + 1024 + 2048 = 3200. For a monster both side bits are
    // cleared, leaving 3072, and the hero's 64 is added: 3136. For the hero 128 goes back in and
    // the mask is 3200 again.
    constexpr int sides = (1 << kPlayerLayer) | (1 << kEnemyLayer);
    if (!(mask.value & sides)) return mask;
    return engine::LayerMask((mask.value & ~sides) | (1 << (heroCaster ? kEnemyLayer : kPlayerLayer)));
}

// Slot ---------------------------------------------------------------------------------------

AbstractrActor* Skill::Owner() const { return _abstractrActor.get(); }

bool Skill::IsPlayer() const {
    AbstractrActor* actor = _abstractrActor.get();
    return actor && actor->CompareTag("Player");
}

void Skill::Awake() {
    if (auto* actor = GetComponentInParent<AbstractrActor>()) {
        _abstractrActor.reset(actor);
        _actorName = WithoutClone(actor->gameObject()->name());
    }
    const std::string& name = gameObject()->name();
    const auto underscore = name.find('_');
    if (underscore == std::string::npos) {
        engine::Log::Error("Skill slot " + gameObject()->path() + " has no \"_\" before its slot text; it has none");
        _nameIndex.clear();
    } else {
        const auto end = name.find('_', underscore + 1);
        _nameIndex = name.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
    }
    // Both keys join actor name and slot text, so "Hero" and "1" give "Hero1". Two slots of one
    // actor with the same text share their keys.
    _skillChgMsgKey = MsgFramework::MsgKey::Build(MsgFramework::MsgTopic::Skill, MsgFramework::MsgEvent::Change,
                                                  _actorName + _nameIndex);
    _skillCoolTimeKey = MsgFramework::MsgKey::Build(MsgFramework::MsgTopic::Skill, MsgFramework::MsgEvent::CoolTime,
                                                    _actorName + _nameIndex);
    CanSkillStates = {"Idle", "Run"};
}

void Skill::Start() { OnFirstStart(); }

void Skill::OnFirstStart() {
    _weaponShow.reset(GetComponentInParent<Combat::WeaponShow>());
    if (AbstractrActor* actor = _abstractrActor.get()) {
        _ownerMovement.reset(actor->Movement());
        _stateDataHolder.reset(actor->DataHolder());
    }
    if (SkillSetData && SkillSetData->skills.size() > 1) _isCombo = true;
    StartRoutine(SetSkillAtFrameEnd());
}

// Waits so that listeners which subscribe earlier in the same frame get the first messages. The
// field is read after the wait, so a skill assigned in between is the one announced.
engine::Routine Skill::SetSkillAtFrameEnd() {
    co_await engine::EndOfFrame{};
    if (SkillSetData) SetSkill(SkillSetData);
}

// Null is ignored and the old skill stays. A skill without steps is logged but still stored;
// Excute then turns it away.
void Skill::SetSkill(std::shared_ptr<SkillDefine> skillDefine) {
    if (!skillDefine) return;
    if (skillDefine->skills.empty())
        engine::Log::Error("Skill " + skillDefine->assetPath + " on " + gameObject()->path() +
                           " has no steps; the slot fires nothing");
    SkillSetData = skillDefine;
    _skillClipTimeMin = NotNegative(skillDefine->skillClipTimeMin);
    _index = 0;
    _isCombo = skillDefine->skills.size() > 1;
    if (IsPlayer()) {
        MsgFramework::MsgCore<std::shared_ptr<SkillDefine>>::Invoke(_skillChgMsgKey, skillDefine);
        MsgFramework::MsgCore<float>::Invoke(_skillCoolTimeKey, 0.0f);
    }
}

// Zeroing the window here bypasses its expiry in Update, so no cool-down follows and `_index`
// stays where it was. The minimum wait between steps runs on.
void Skill::ResetCoolTime() {
    _skillComboTime = 0;
    _lastCoolTime = 0;
}

void Skill::Update() {
    const float dt = engine::Time::deltaTime();
    if (_lastCoolTime > 0) {
        _lastCoolTime -= dt;
        const float full = SkillSetData ? SkillSetData->coolTime : 0;
        // A cool-down set from outside on a skill without one reads as over.
        MsgFramework::MsgCore<float>::Invoke(_skillCoolTimeKey, full > 0 ? _lastCoolTime / full : 0.0f);
    }
    if (_skillComboTime > 0) {
        _skillComboTime -= dt;
        // Reached once per window, as the outer test fails from then on. A combo gets its
        // cool-down here, not in Excute, so the window has to run out before the slot is blocked.
        if (_skillComboTime <= 0) {
            _index = 0;
            _lastCoolTime = SkillSetData ? NotNegative(SkillSetData->coolTime) : 0;
        }
    }
    if (_skillClipTimeMin > 0) _skillClipTimeMin -= dt;
}

// A slot without an actor is held back by its cool-down alone. Excute calls this virtually, so
// EnemySkill's extra conditions apply there too.
bool Skill::Check() {
    if (_lastCoolTime > 0) return false;
    AbstractrActor* actor = _abstractrActor.get();
    return !actor || actor->CurStateIn(CanSkillStates);
}

// Three steps fire as 0, 1, 2, 0 and so on while the window stays open. Each step but the last
// restarts the window and the minimum wait; the last only returns the index to 0, and the window
// already running decides when the ring ends.
void Skill::Excute() {
    if (!SkillSetData || SkillSetData->skills.empty() || !Check()) return;
    const SkillDefine& skill = *SkillSetData;
    if (_isCombo) {
        if (_skillClipTimeMin > 0) return;
        FireCurrentStep();
        if (_index + 1 < static_cast<int>(skill.skills.size())) {
            ++_index;
            _skillComboTime = skill.skillComboTime;
            _skillClipTimeMin = NotNegative(skill.skillClipTimeMin);
        } else {
            _index = 0;
        }
        return;
    }
    FireCurrentStep();
    const float full = NotNegative(skill.coolTime);
    // The hero's cached reduction cannot push the wait below 0: 4 seconds less 1.5 leaves 2.5, and
    // less 5 leaves 0.
    _lastCoolTime = IsPlayer() ? std::max(full - GameData::Cache::PlayCacheManage::Cache().coolTime, 0.0f) : full;
}

void Skill::FireCurrentStep() {
    // The channel callback and the queue entry keep their own reference to this data, so a later
    // SetSkill does not change a shot already fired.
    std::shared_ptr<SkillDefine> skill = SkillSetData;
    const int step = std::clamp(_index, 0, static_cast<int>(skill->skills.size()) - 1);
    const SkillClip& clip = skill->skills[step];
    StateMachine::State* entered = nullptr;
    if (AbstractrActor* actor = _abstractrActor.get(); actor && !clip.animationName.empty()) {
        entered = actor->ChgState(clip.animationName);
        if (Combat::WeaponShow* weapon = _weaponShow.get(); weapon && skill->weaponSprite)
            weapon->ChgWeaponSprite(skill->weaponSprite);
    }
    Basic::IProgress* channel = entered ? dynamic_cast<Basic::IProgress*>(entered->NextState) : nullptr;
    // A charged skill needs both a time and a channel; without a channel it takes the delayed path
    // below, using the step's prefabDelayTime.
    if (skill->excuteTime > 0 && channel) {
        float time = skill->excuteTime;
        if (IsPlayer()) time = std::max(time - GameData::Cache::PlayCacheManage::Cache().coolTime, 0.2f);
        engine::Ref<Skill> self(this);
        channel->SetProgress(time, [self, skill, step] {
            if (Skill* slot = self.get()) slot->Spawn(skill, step);
        });
        return;
    }
    // The fired step is kept for its delayed call, so a combo spawns the step it fired.
    const float delay = NotNegative(clip.prefabDelayTime);
    // One entry is queued for each Invoke, which passes no data along; GeneratePrefab takes the
    // shot's skill and step from here.
    _pending.push_back({skill, step, engine::Time::time() + delay});
    Invoke("GeneratePrefab", delay);
}

void Skill::GeneratePrefab() {
    if (_pending.empty()) return;
    // Picks by due time, not by firing order. A step fired at 10.0 with delay 0.5 is due at 10.5;
    // one fired at 10.2 with delay 0.1 is due at 10.3 and must go first. On equal times
    // min_element returns the one queued first.
    auto earliest = std::min_element(_pending.begin(), _pending.end(),
                                     [](const PendingSpawn& a, const PendingSpawn& b) { return a.due < b.due; });
    // Copied out before erase, which invalidates the iterator.
    PendingSpawn spawn = *earliest;
    _pending.erase(earliest);
    Spawn(spawn.skill, spawn.step);
}

void Skill::Spawn(const std::shared_ptr<SkillDefine>& skill, int step) {
    if (!skill || step < 0 || step >= static_cast<int>(skill->skills.size())) return;
    const SkillClip& clip = skill->skills[step];
    if (!clip.skillPrefab) return;
    AbstractrActor* actor = _abstractrActor.get();
    const int facing = _ownerMovement ? _ownerMovement->FacingDirection() : 1;
    engine::GameObject* hero = engine::GameObject::FindWithTag("Player");
    // Later choices win: the slot's place, then the hero's, then the fixed position. The offset is
    // added to whichever remains.
    engine::Vec3 base = gameObject()->position();
    if (clip.bornPlayerPlace && hero) base = hero->position();
    if (clip.bornPlace) base = {clip.bornPlacePos.x, clip.bornPlacePos.y, 0};
    const float rotation = clip.isRandomRotate ? static_cast<float>(engine::Random::Range(0, 360)) : 0.0f;
    // Facing mirrors x but not y: base x 3 with offset 0.6 gives 3.6 for facing 1 and 2.4 for
    // facing -1.
    engine::GameObject* copy = engine::Instantiate(
        *clip.skillPrefab, {base.x + clip.offset.x * static_cast<float>(facing), base.y + clip.offset.y, 0}, rotation);
    if (!copy) return;
    if (clip.bornPlayerChild && hero) copy->SetParent(hero, true);
    if (auto* direction = copy->GetComponent<Basic::DirectionMono>()) {
        engine::Vec2 look{0, 0};
        if (actor)
            if (auto* input = actor->gameObject()->GetComponent<Input::InputHandler>()) look = input->GetLook();
        direction->SetDirection(look);
        const engine::Vec2 d = direction->Direction();
        // SetDirection leaves a unit vector or zero, so this catches an actor without input or
        // with no look and aims the shot along its facing.
        if (d.x * d.x + d.y * d.y < 1e-10f) direction->SetDirection({static_cast<float>(facing), 0});
    }
    if (auto* trigger = copy->GetComponent<TouchTrigger>()) trigger->targetLayer = TargetsFor(skill->targetLayer, IsPlayer());
    if (actor && IsPlayer()) {
        const int bonus = GameData::Cache::PlayCacheManage::Cache().damage;
        // The bonus goes to the new copy's handlers, so it is added once per shot and does not
        // build up over later ones.
        for (auto* handler : copy->GetComponentsInChildren<Combat::DamageHandler>(false)) {
            if (!handler->enabled()) continue;
            handler->damageFrom.reset(actor);
            handler->damage += bonus;
        }
    }
    if (auto* holder = copy->GetComponent<FireSkillActorHolder>()) {
        holder->actor.reset(actor);
        holder->actorSkillIndex = _actorName + _nameIndex;
    }
    if (skill->hasSpecialEffect)
        if (EffectManager* effects = EffectManager::instance.get())
            effects->ShowEffect(EffectEnum::SpecialSkillBoom, gameObject()->position());
}

// Monster slot -------------------------------------------------------------------------------

void EnemySkill::OnFirstStart() {
    // The base call fills `_stateDataHolder`, which the threshold needs. 30 percent of a maxHP of
    // 200 gives 60; it is worked out once here, so a later change of maxHP does not move it.
    Skill::OnFirstStart();
    if (lessHPPercent > 0 && _stateDataHolder)
        _lessHP = lessHPPercent / 100.0f * static_cast<float>(_stateDataHolder->BaseData().maxHP);
}

bool EnemySkill::Check() {
    if (!Skill::Check()) return false;
    engine::GameObject* hero = engine::GameObject::FindWithTag("Player");
    AbstractrActor* actor = _abstractrActor.get();
    if (!hero || !actor) return false;
    const engine::Vec3 h = hero->position();
    const engine::Vec3 a = actor->gameObject()->position();
    if (std::hypot(h.x - a.x, h.y - a.y) > checkDistance) return false;
    if (checkY && std::fabs(h.y - a.y) > offsetY) return false;
    // With a threshold of 60 this condition passes at 60 HP and fails at 61. Without state data it
    // fails too.
    if (lessHPPercent > 0 && (!_stateDataHolder || static_cast<float>(_stateDataHolder->BaseData().HP) > _lessHP))
        return false;
    return true;
}

void FireSkillActorHolder::ChangeActorState(const std::string& state) {
    if (AbstractrActor* a = actor.get()) a->ChgState(state);
}

// Registration -------------------------------------------------------------------------------

namespace engine {
template <> struct FieldIO<SkillClip> {
    static void Read(SkillClip& f, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("a skill step is an object");
            return;
        }
        const std::string at = ctx.path;
        auto field = [&](const char* name, auto& member) {
            // A missing key keeps the member's default, such as "Skill" for animationName.
            if (!j.contains(name)) return;
            ctx.path = at + "/" + name;
            // An exception is reported under that field's path, and the remaining fields are still
            // read.
            try {
                FieldIO<std::remove_reference_t<decltype(member)>>::Read(member, j[name], ctx);
            } catch (const std::exception& e) {
                ctx.Error(e.what());
            }
        };
        field("animationName", f.animationName);
        field("offset", f.offset);
        field("bornPlayerChild", f.bornPlayerChild);
        field("bornPlayerPlace", f.bornPlayerPlace);
        field("bornPlace", f.bornPlace);
        field("bornPlacePos", f.bornPlacePos);
        field("skillPrefab", f.skillPrefab);
        field("prefabDelayTime", f.prefabDelayTime);
        field("isRandomRotate", f.isRandomRotate);
        ctx.path = at;
    }
    static void Copy(SkillClip& dst, const SkillClip& src, CopyContext&) { dst = src; }
    static bool FromArg(SkillClip&, const Arg&) { return false; }
    static Arg ToArg(const SkillClip&) { return Arg{}; }
};
}  // namespace engine

MIMIC_REGISTER(SkillDefine) {
    type.field("excuteTime", &SkillDefine::excuteTime)
        .field("coolTime", &SkillDefine::coolTime)
        .field("stamina", &SkillDefine::stamina)
        .field("UISprite", &SkillDefine::UISprite)
        .field("UISpriteColor", &SkillDefine::UISpriteColor)
        .field("weaponSprite", &SkillDefine::weaponSprite)
        .field("targetLayer", &SkillDefine::targetLayer)
        .field("skillComboTime", &SkillDefine::skillComboTime)
        .field("skillClipTimeMin", &SkillDefine::skillClipTimeMin)
        .field("skills", &SkillDefine::skills)
        .field("hasSpecialEffect", &SkillDefine::hasSpecialEffect);
}
// GeneratePrefab must be registered under the very name that FireCurrentStep passes to Invoke.
MIMIC_REGISTER(Skill) {
    type.field("SkillSet", &Skill::SkillSetData)
        .method("Excute", &Skill::Excute)
        .method("ResetCoolTime", &Skill::ResetCoolTime)
        .method("GeneratePrefab", &Skill::GeneratePrefab);
}
MIMIC_REGISTER(EnemySkill) {
    type.base<Skill>()
        .field("checkDistance", &EnemySkill::checkDistance)
        .field("lessHPPercent", &EnemySkill::lessHPPercent)
        .field("checkY", &EnemySkill::checkY)
        .field("offsetY", &EnemySkill::offsetY);
}
MIMIC_REGISTER(FireSkillActorHolder) { type.method("ChangeActorState", &FireSkillActorHolder::ChangeActorState); }
