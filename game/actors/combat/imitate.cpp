/*
 * Swaps the hero between two forms held in the run cache by exchanging its animator controller,
 * its sprite and the skill data in its slots. A catcher's touch reads a monster into the cache and
 * then puts that form on, while the avatar input toggles between the two; both routes end in
 * ImitateAction. That method does nothing until FindPlayer has bound the hero and its slots. The
 * cache also holds the flag telling which form is worn, so a later controller can dress a fresh
 * hero to match. The catcher runs the visual change in its own routine and restores the hero's
 * tint when destroyed.
 */
#include "game/actors/combat/imitate.h"

#include <algorithm>

#include "engine/assets/asset_store.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "game/actors/actor.h"
#include "game/actors/combat/fake_height.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/core/core_controller.h"
#include "game/actors/core/skill_controller.h"
#include "game/actors/player.h"
#include "game/actors/skills/skill.h"
#include "game/framework/msg_core.h"
#include "game/presentation/audio/audio_manager.h"
#include "game/presentation/effects/effect_behaviours.h"
#include "game/presentation/effects/effect_manager.h"
#include "game/presentation/ui/hud_sources.h"

using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgTopic;

namespace {

// The monster's picture: on its root, or on the body its fake height raises (a jumper's sprite
// rides that child so that the jump is drawn as a rise).
engine::SpriteRenderer* FormPicture(engine::GameObject* monster) {
    if (auto* sr = monster->GetComponent<engine::SpriteRenderer>()) return sr;
    // Reached when the root has no sprite of its own. Null means that the object has no usable
    // picture, which both the catcher's check and GetImitateData treat as a monster that cannot
    // give a form.
    auto* height = monster->GetComponent<FakeHeightObject>();
    engine::GameObject* body = height ? height->trnsBody.get() : nullptr;
    return body ? body->GetComponent<engine::SpriteRenderer>() : nullptr;
}

}  // namespace

namespace GameData::Cache {

// Form --------------------------------------------------------------------------------------

int ImitateData::SlotsTouched(size_t slotCount) const {
    // More skills than slots, or than the parked arrays hold, leave the extra ones out.
    return static_cast<int>(std::min({skillDefines.size(), slotCount, static_cast<size_t>(kSlots)}));
}

std::shared_ptr<engine::Sprite> ImitateData::AvatarPicture(const ImitateData& form) {
    if (!form.avatar) return nullptr;
    const std::string& name = form.avatar->name;
    const auto underscore = name.find('_');
    // A sprite named "slime_idle_3" is looked up as "ui_avatar_slime_0". A name with no
    // underscore, or with one as its first character, yields no creature name and falls through to
    // the form's own sprite.
    if (underscore != std::string::npos && underscore > 0) {
        const std::string avatarName = "ui_avatar_" + name.substr(0, underscore) + "_0";
        static constexpr const char* sheet = "sprites/ui.json";
        bool drawn = false;
        // The sheet's own list is consulted before the sprite is loaded, and a sheet that cannot
        // be read counts as not having the avatar, so the caller still gets the form's sprite.
        try {
            const engine::Json doc = engine::ReadDataJson(sheet);
            drawn = doc.contains("sprites") && doc["sprites"].contains(avatarName);
        } catch (const std::exception&) {
            drawn = false;
        }
        if (drawn)
            if (auto picture = engine::AssetStore::Load<engine::Sprite>(std::string(sheet) + "#" + avatarName))
                return picture;
    }
    return form.avatar;
}

void SwapSlots(ImitateData& on, ImitateData& off, const std::vector<engine::Ref<Skill>>& slots, double now) {
    const int count = on.SlotsTouched(slots.size());
    for (int j = 0; j < count; ++j) {
        Skill* slot = slots[static_cast<size_t>(j)].get();
        // An empty slot is skipped without shifting the others: index j means the same slot in the
        // skill list, the parked arrays and the hero.
        if (!slot) continue;
        // The old cool-down is read before SetSkill and SetCoolTime touch the slot; read later, it
        // would no longer be sure to belong to the form taken off.
        off.skillCoolTimes[j] = slot->GetCoolTime();
        off.skillCoolTimesUpdateTime[j] = now;
        slot->SetSkill(on.skillDefines[static_cast<size_t>(j)]);
        const double elapsed = now - on.skillCoolTimesUpdateTime[j];
        const float stored = on.skillCoolTimes[j];
        // Parked at clock 100 with 8 seconds left, a skill resumes at 105 with 3 seconds and at
        // 110 with 0. A form never parked has zeros in both arrays, so its skills start ready.
        on.skillCoolTimes[j] = elapsed > stored ? 0.0f : static_cast<float>(stored - elapsed);
        slot->SetCoolTime(on.skillCoolTimes[j]);
    }
}

namespace {
// The bool is never read; its initialiser runs for the side effect of installing AvatarPicture as
// the HUD's avatar lookup.
[[maybe_unused]] const bool avatarHook = [] {
    UI::BindData::HudSources::avatar = [](const ImitateData& form) { return ImitateData::AvatarPicture(form); };
    return true;
}();

// The hero's actor, or none.
Actor* HeroActor(engine::GameObject* hero) { return hero ? hero->GetComponent<Actor>() : nullptr; }
}  // namespace

// Controller --------------------------------------------------------------------------------

void ImitateController::Awake() {
    SingletonMono<ImitateController>::Awake();
    MsgCore<float>::Listen(MsgTopic::Input, MsgEvent::Avatar, this, &ImitateController::SwitchImitate);
}

void ImitateController::OnDestroy() {
    // Must name the same topic, event and method as the Listen call in Awake.
    MsgCore<float>::Remove(MsgTopic::Input, MsgEvent::Avatar, this, &ImitateController::SwitchImitate);
}

void ImitateController::Start() { StartRoutine(FindPlayer()); }

engine::Routine ImitateController::FindPlayer() {
    while (!_player) {
        co_await engine::NextFrame{};
        if (auto* hero = engine::GameObject::FindObjectOfType<StateMachine::Player>())
            _player.reset(hero->gameObject());
    }
    // Each slot of a fresh hero applies its own data at the end of its first frame: the held form
    // goes on only after every slot has started and a frame has ended since.
    engine::Ref<Core::SkillController> controller(_player->GetComponentInChildren<Core::SkillController>(true));
    auto allStarted = [&controller] {
        // A controller that vanishes during the wait counts as started, so the loop cannot hang on
        // it.
        if (!controller) return true;
        for (const auto& slot : controller->GetSkills())
            if (slot && !slot->hasStarted()) return false;
        return true;
    };
    while (_player && !allStarted()) co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // The hero may have been destroyed during the waits above.
    if (!_player) co_return;
    _playerSR.reset(_player->GetComponent<engine::SpriteRenderer>());
    _playerAnimator.reset(_player->GetComponent<engine::Animator>());
    // Empty slots are copied too, so positions here match the order of a form's skillDefines.
    _playerSkills.clear();
    if (controller)
        for (const auto& slot : controller->GetSkills()) _playerSkills.push_back(slot);
    // Has to be set before the Imitate call below, since ImitateAction returns at once while it is
    // false.
    _ready = true;
    PlayCache& cache = PlayCacheManage::Cache();
    // The own form is recorded while the fresh hero still wears it, before a held form goes on.
    // One already in the cache is kept.
    if (!cache.originImitateData) SaveOriginData();
    if (cache.isImitated) Imitate();
}

// Reads whatever the hero wears now, so calling it while a monster form is on would record that
// form as the hero's own. Cool-downs are left at zero here; SwapSlots fills them when it parks
// this form.
void ImitateController::SaveOriginData() {
    if (!_player) return;
    auto own = std::make_shared<ImitateData>();
    if (engine::Animator* animator = _playerAnimator.get()) own->playerAnimatorController = animator->GetController();
    for (const auto& slot : _playerSkills) own->skillDefines.push_back(slot ? slot->SkillSet() : nullptr);
    if (engine::SpriteRenderer* sr = _playerSR.get()) own->avatar = sr->GetSprite();
    PlayCacheManage::Cache().originImitateData = own;
}

void ImitateController::Imitate() {
    PlayCache& cache = PlayCacheManage::Cache();
    ImitateAction(cache.imitateData, cache.originImitateData, true);
}

// Passes the two forms in the same order as Imitate; only the flag decides which one goes on.
void ImitateController::Recover() {
    PlayCache& cache = PlayCacheManage::Cache();
    ImitateAction(cache.imitateData, cache.originImitateData, false);
}

void ImitateController::ClearImitate() {
    if (PlayCacheManage::Cache().isImitated) Recover();
    // Comes after Recover, which needs the held form as the place to park its cool-downs. From
    // here on Imitate changes nothing until another form is caught.
    PlayCacheManage::Cache().imitateData = nullptr;
}

void ImitateController::ImitateAction(std::shared_ptr<ImitateData> toImitateData,
                                      std::shared_ptr<ImitateData> originImitateData, bool imitate) {
    if (!_ready || !_player) return;
    PlayCache& cache = PlayCacheManage::Cache();
    // A run cache dropped while a catcher was out holds no own form yet: save it before parking.
    if (!originImitateData) {
        SaveOriginData();
        // The parameter is a copy, so the form just saved has to be fetched from the cache again.
        originImitateData = cache.originImitateData;
    }
    const std::shared_ptr<ImitateData>& on = imitate ? toImitateData : originImitateData;
    const std::shared_ptr<ImitateData>& off = imitate ? originImitateData : toImitateData;
    // Leaves before the flag is written, so isImitated does not change when there is nothing to
    // put on.
    if (!on) return;
    cache.isImitated = imitate;
    if (engine::Animator* animator = _playerAnimator.get()) animator->SetController(on->playerAnimatorController);
    if (engine::SpriteRenderer* sr = _playerSR.get()) sr->SetSprite(on->avatar);
    StartRoutine(Publish(imitate));
    // With no held form to take off, the own form's slots park nowhere.
    ImitateData scratch;
    SwapSlots(*on, off ? *off : scratch, _playerSkills, engine::Time::time());
}

// The value sent is the one passed at the switch, not the cache's flag after the delay: two quick
// switches publish two messages, each with its own value.
engine::Routine ImitateController::Publish(bool imitate) {
    co_await engine::WaitForSeconds(kPublishDelay);
    MsgCore<bool>::Invoke(MsgTopic::Skill, MsgEvent::Imitate, imitate);
}

void ImitateController::SwitchImitate(float) {
    engine::GameObject* hero = _player.get();
    if (!_ready || !hero) return;
    // Done before the swap, while the old form's animator controller is still in place.
    if (Actor* actor = HeroActor(hero); actor && !actor->IsDead()) actor->ChgState("Idle");
    if (PlayCacheManage::Cache().isImitated)
        Recover();
    else
        Imitate();
    if (EffectManager* effects = EffectManager::instance.get())
        effects->ShowEffect(EffectEnum::SwitchWeaponEffect, hero->position());
    if (AudioManager* audio = AudioManager::instance.get()) AudioManager::playSkill(audio->switchImitate);
}

std::shared_ptr<ImitateData> ImitateController::GetImitateData(engine::Collider2D* collider) {
    engine::GameObject* monster = collider ? collider->gameObject() : nullptr;
    if (!monster) return nullptr;
    auto* actor = monster->GetComponent<Actor>();
    auto* animator = monster->GetComponent<engine::Animator>();
    auto* sr = FormPicture(monster);
    // Checked before the cache is written, so an unsuitable object leaves the form already held
    // untouched.
    if (!actor || !animator || !sr) return nullptr;
    auto form = std::make_shared<ImitateData>();
    PlayCacheManage::Cache().imitateData = form;
    form->playerAnimatorController = animator->GetController();
    form->avatar = sr->GetSprite();
    Core::SkillController* skills = nullptr;
    if (Core::CoreController* core = actor->Core()) skills = core->GetCoreComponent<Core::SkillController>();
    if (!skills) skills = monster->GetComponentInChildren<Core::SkillController>(true);
    // A monster without a skill controller gives a form with no skills. SlotsTouched is then 0,
    // and the hero changes its looks but keeps the skills in its slots.
    if (skills)
        for (const auto& slot : skills->GetSkills()) form->skillDefines.push_back(slot ? slot->SkillSet() : nullptr);
    return form;
}

}  // namespace GameData::Cache

// Catcher -----------------------------------------------------------------------------------

namespace Combat {

using GameData::Cache::ImitateController;
using GameData::Cache::PlayCacheManage;

void ImitateHandler::Start() {
    _spriteRenderer.reset(GetComponent<engine::SpriteRenderer>());
    if (engine::GameObject* hero = engine::GameObject::FindWithTag("Player")) {
        _player.reset(hero->GetComponent<Actor>());
        gameObject()->SetParent(hero, true);
        _playerSR.reset(hero->GetComponent<engine::SpriteRenderer>());
    }
    // Paired with ClearSREffect, called at a successful touch and again in OnDestroy, so a catcher
    // that times out clears it too.
    if (EffectManager* effects = EffectManager::instance.get()) effects->ShowSREffect(effectMaterial);
    StartRoutine(TimeOut());
}

engine::Routine ImitateHandler::TimeOut() {
    // A duration of 0 or less times out the next frame.
    if (duration > 0)
        co_await engine::WaitForSeconds(duration);
    else
        co_await engine::NextFrame{};
    // After a take-over the object must live on, because its DissolveRoutine is still working on
    // the hero; HandleTouch schedules the destruction instead.
    if (!touched) engine::Destroy(gameObject());
}

void ImitateHandler::HandleTouch(engine::Collider2D* collider) {
    // A second contact reported in the same step would take the form twice.
    if (touched) return;
    ImitateController* controller = ImitateController::instance.get();
    // These early returns leave `touched` false, so a later contact can still succeed.
    if (!controller || !collider || !collider->gameObject()) return;
    engine::GameObject* monster = collider->gameObject();
    // Only an object that carries a whole form can give one.
    if (!monster->GetComponent<Actor>() || !monster->GetComponent<engine::Animator>() ||
        !FormPicture(monster))
        return;
    touched = true;
    // Must precede Imitate, which takes the held form from the cache where this call puts it.
    std::shared_ptr<GameData::Cache::ImitateData> form = controller->GetImitateData(collider);
    controller->Imitate();
    // The catcher stays alive for its routine, so it is hidden and its collider switched off
    // rather than destroyed now.
    if (engine::SpriteRenderer* own = _spriteRenderer.get()) own->setEnabled(false);
    if (auto* shape = GetComponent<engine::Collider2D>()) shape->setEnabled(false);
    if (EffectManager* effects = EffectManager::instance.get()) {
        effects->ClearSREffect();
        effects->ShowEffect(EffectEnum::ImitateEffect, gameObject()->position());
    }
    PlayCacheManage::Cache().imitateData = form;
    StartRoutine(DissolveRoutine());
    // Holds the hero in its wait state until DissolveRoutine sends it to idle a second later.
    if (Actor* hero = _player.get(); hero && !hero->IsDead()) hero->StateMachine().ChgState(hero->Wait());
    // Ten seconds outlast the dissolve, which takes about three: one hidden, then two of fading.
    engine::Destroy(gameObject(), kDestroyAfterTouch);
}

engine::Routine ImitateHandler::DissolveRoutine() {
    engine::Ref<Actor> hero = _player;
    if (!hero) co_return;
    engine::Ref<DissolveEffect> dissolve(hero->GetComponent<DissolveEffect>());
    if (DissolveEffect* d = dissolve.get()) d->StartEffect();
    if (engine::SpriteRenderer* sr = _playerSR.get()) sr->setEnabled(false);
    co_await engine::WaitForSeconds(1.0f);
    // The hero can be destroyed during the second of waiting, hence the second test.
    if (!hero) co_return;
    // "Idle" from "Die" would bring a hero that died meanwhile back.
    if (!hero->IsDead()) hero->StateMachine().ChgState(hero->Idle());
    if (engine::SpriteRenderer* sr = _playerSR.get()) {
        // The sprite returns pure blue; the loop raises red and green together until it is white.
        sr->SetColor({0, 0, 1, 1});
        sr->setEnabled(true);
    }
    if (DissolveEffect* d = dissolve.get()) d->StopEffect();
    float level = 0;
    while (level < 1) {
        // At 0.5 per second the level goes from 0 to 1 in two seconds, whatever the frame rate.
        level += engine::Time::deltaTime() * 0.5f;
        engine::SpriteRenderer* sr = _playerSR.get();
        if (!sr) co_return;
        sr->SetColor({level, level, 1, 1});
        co_await engine::NextFrame{};
    }
}

void ImitateHandler::OnDestroy() {
    if (EffectManager* effects = EffectManager::instance.get()) effects->ClearSREffect();
    // Without this, a catcher destroyed in the middle of the fade would leave the hero tinted
    // blue.
    if (engine::SpriteRenderer* sr = _playerSR.get()) sr->SetColor({1, 1, 1, 1});
}

}  // namespace Combat

// The registered names are plain strings, so renaming a method in C++ does not change the name it
// is registered under.
MIMIC_REGISTER_NAMED(GameData::Cache::ImitateController, "ImitateController") {
    type.method("Imitate", &GameData::Cache::ImitateController::Imitate)
        .method("Recover", &GameData::Cache::ImitateController::Recover)
        .method("ClearImitate", &GameData::Cache::ImitateController::ClearImitate)
        .method("SwitchImitate", &GameData::Cache::ImitateController::SwitchImitate);
}
MIMIC_REGISTER_NAMED(Combat::ImitateHandler, "ImitateHandler") {
    type.field("effectMaterial", &Combat::ImitateHandler::effectMaterial)
        .field("duration", &Combat::ImitateHandler::duration)
        .field("touched", &Combat::ImitateHandler::touched);
}
