/*
 * Fills the HUD and record-screen widgets from the run cache, the saved game, the settings and the
 * current boss. The stat bindings poll: Update reads the source every frame and writes through
 * WriteLabel, which drops unchanged text. The avatar and the quest list redraw when a MsgCore
 * message arrives, while the boss bar is opened and closed by messages and follows the boss's HP
 * in Update. Listeners are taken and given back in mirrored callbacks, Awake with OnDestroy or
 * OnEnable with OnDisable, and the two halves of each pair must keep naming the same topic, event
 * and method.
 */
#include "game/presentation/ui/hud_bindings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "engine/tween/shortcuts.h"
#include "game/actors/actor.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/core/state_data_holder.h"
#include "game/dungeon/encounters/monster_wave.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/msg_core.h"
#include "game/gamedata/game_setting_manager.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/ui/hud_sources.h"
#include "game/presentation/ui/hud_text.h"

using GameData::Cache::PlayCacheManage;
using GameData::Persistent::PersistManager;
using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgTopic;

namespace UI::BindData {

// Callers may run this every frame: the label is assigned only when the text differs, and a
// missing label is skipped.
void WriteLabel(engine::ui::Text* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

namespace {
// Returns the listener id to keep for removal, or 0 without a slider. The slider's float is
// dropped because the callbacks read their numbers from the source again.
template <class S> int HookValueChanged(S* slider, std::function<void()> f) {
    return slider ? slider->onValueChanged.AddListener([f = std::move(f)](float) { f(); }) : 0;
}
// An id of 0 means nothing was hooked. The reference is tested as well, so an empty one is never
// dereferenced during teardown.
template <class S> void UnhookValueChanged(const engine::Ref<S>& slider, int id) {
    if (id && slider) slider->onValueChanged.RemoveListener(id);
}
}  // namespace

// ---- health

void UIBindHP::Awake() {
    _slider.reset(GetComponent<engine::ui::Slider>());
    _text.reset(GetComponentInChildren<engine::ui::Text>());
    // The callback captures a bare this, so OnDestroy has to remove it; a slider that outlived
    // this component would otherwise call into a destroyed object.
    listener_ = HookValueChanged(_slider.get(), [this] { SetText(); });
}

// The maximum is the run cache's: every heal of the hero stops there.
int UIBindHP::ShownHp() {
    // The tag search repeats on each call until a hero with a data holder is found; after that the
    // kept reference is used.
    if (!hero_)
        if (engine::GameObject* hero = engine::GameObject::FindWithTag("Player"))
            if (auto* actor = hero->GetComponent<AbstractrActor>()) hero_.reset(actor->DataHolder());
    // The hero's live HP wins over the cached one and is floored at zero: an overkill that leaves
    // -5 is shown as 0.
    if (hero_) return std::max(0, hero_->BaseData().HP);
    return PlayCacheManage::Cache().hp;
}

void UIBindHP::Update() {
    const auto& cache = PlayCacheManage::Cache();
    if (_slider) _slider->setValue(HudRatio(static_cast<float>(ShownHp()), static_cast<float>(cache.maxHp)));
    // The label does not rely on the slider's change event: going from 50 of 100 to 100 of 200
    // leaves the ratio alone but must change the text. It also covers an object without a slider.
    SetText();
}

void UIBindHP::SetText() { WriteLabel(_text.get(), Fraction(std::to_string(ShownHp()), PlayCacheManage::Cache().maxHp)); }

void UIBindHP::OnDestroy() { UnhookValueChanged(_slider, listener_); }

// ---- experience

void UIBindExp::Awake() {
    _slider.reset(GetComponent<engine::ui::Slider>());
    _text.reset(GetComponentInChildren<engine::ui::Text>());
    listener_ = HookValueChanged(_slider.get(), [this] { SetText(); });
}

void UIBindExp::Update() {
    std::optional<int> next = HudSources::NextExp();
    // With no next threshold to measure against, the bar and the label keep what they last showed.
    if (!next) return;
    const auto& cache = PlayCacheManage::Cache();
    if (_slider) _slider->setValue(HudRatio(static_cast<float>(cache.experience), static_cast<float>(*next)));
    SetText();
}

void UIBindExp::SetText() {
    std::optional<int> next = HudSources::NextExp();
    // Tested again here because this method is also reached from the slider's event and by its
    // registered name, not just from Update.
    if (!next) return;
    const auto& cache = PlayCacheManage::Cache();
    WriteLabel(_text.get(), Fraction(GeneralNumber(static_cast<float>(cache.experience)), *next));
}

void UIBindExp::OnDestroy() { UnhookValueChanged(_slider, listener_); }

// ---- level and money

void UIBindLevel::Awake() { _text.reset(GetComponentInChildren<engine::ui::Text>()); }
void UIBindLevel::Update() { SetText(); }
void UIBindLevel::SetText() { WriteLabel(_text.get(), std::to_string(PlayCacheManage::Cache().level)); }

// Unlike the level label, which is searched for among the children too, this label must sit on the
// binding's own object.
void UIBindMoney::Awake() { _text.reset(GetComponent<engine::ui::Text>()); }
void UIBindMoney::Update() {
    WriteLabel(_text.get(), std::to_string(PersistManager::instance().gameData.playerData.money));
}

// ---- trailing bar

void UIBindSliderCache::Update() {
    if (!bindSlider || !slider) return;
    float target = bindSlider->value();
    // While the gap is wider than 0.01 each frame starts a fresh tween from where the bar now
    // stands. Within 0.01 nothing is restarted and the last tween finishes the rest: with a target
    // of 0.5, a bar at 0.509 is left to that tween.
    if (std::fabs(target - slider->value()) <= 0.01f) return;
    // The old tween has to go before the new one starts, or both would write the same slider.
    _tween.Kill();
    _tween = engine::tween::ValueTo(slider.get(), target, duration);
}

// The tween drives a slider that need not belong to this object, so it is stopped here instead of
// running on after the binding is gone.
void UIBindSliderCache::OnDestroy() { _tween.Kill(); }

// ---- boss

void UIBindBossStatus::Awake() { listener_ = HookValueChanged(slider.get(), [this] { SetHPText(); }); }

// Show and Hide are heard only while this component is enabled, so the slider belongs on an object
// whose switching off does not disable this one too.
void UIBindBossStatus::OnEnable() {
    MsgCore<Actor*>::Listen(MsgTopic::Boss, MsgEvent::Show, this, &UIBindBossStatus::SetUp);
    MsgCore<float>::Listen(MsgTopic::Boss, MsgEvent::Hide, this, &UIBindBossStatus::Hide);
}

void UIBindBossStatus::OnDisable() {
    MsgCore<Actor*>::Remove(MsgTopic::Boss, MsgEvent::Show, this, &UIBindBossStatus::SetUp);
    MsgCore<float>::Remove(MsgTopic::Boss, MsgEvent::Hide, this, &UIBindBossStatus::Hide);
}

void UIBindBossStatus::OnDestroy() { UnhookValueChanged(slider, listener_); }

void UIBindBossStatus::SetUp(Actor* boss) {
    if (!boss) {
        engine::Log::Warning(gameObject()->path() + ": the boss bar was shown without a boss; it stays as it is");
        return;
    }
    _boss.reset(boss);
    // A boss without a data holder still gets its name and bar; Update and SetHPText then return
    // early and no numbers are written.
    _bossDataHolder.reset(boss->DataHolder());
    _lastHp = _bossDataHolder ? _bossDataHolder->BaseData().HP : 0;
    // The name in the current language: the table "Actor" holds it under the actor's showName.
    const std::string shown = LanguageManager::instance().getText("Actor", boss->showName);
    // When the table has no text for the name, the raw showName is displayed in place of a blank
    // label.
    WriteLabel(bossName.get(), shown.empty() ? boss->showName : shown);
    SetHPText();
    if (slider) slider->gameObject()->SetActive(true);
    _isShow = true;
}

// The float carries nothing used here; it is in the signature to match the MsgCore<float> channel.
// The boss references stay set, and clearing _isShow is what stops Update.
void UIBindBossStatus::Hide(float) {
    if (slider) slider->gameObject()->SetActive(false);
    _isShow = false;
}

void UIBindBossStatus::Update() {
    if (!_isShow || !_bossDataHolder) return;
    const auto& data = _bossDataHolder->BaseData();
    // HP alone triggers a redraw; a new maxHP appears together with the next HP change.
    if (data.HP == _lastHp) return;
    if (slider) slider->setValue(HudRatio(static_cast<float>(data.HP), static_cast<float>(data.maxHP)));
    _lastHp = data.HP;
    SetHPText();
}

void UIBindBossStatus::SetHPText() {
    // The slider's event can call this before a boss has been set up, when there is no holder to
    // read.
    if (!_bossDataHolder) return;
    const auto& data = _bossDataHolder->BaseData();
    WriteLabel(HP.get(), Fraction(std::to_string(data.HP), data.maxHP));
}

MIMIC_REGISTER(UIBindHP) {
    type.field("_slider", &UIBindHP::_slider).field("_text", &UIBindHP::_text).method("SetText", &UIBindHP::SetText);
}
MIMIC_REGISTER(UIBindExp) {
    type.field("_slider", &UIBindExp::_slider).field("_text", &UIBindExp::_text).method("SetText", &UIBindExp::SetText);
}
MIMIC_REGISTER(UIBindLevel) { type.field("_text", &UIBindLevel::_text).method("SetText", &UIBindLevel::SetText); }
MIMIC_REGISTER(UIBindMoney) { type.field("_text", &UIBindMoney::_text); }
MIMIC_REGISTER(UIBindSliderCache) {
    type.field("bindSlider", &UIBindSliderCache::bindSlider)
        .field("slider", &UIBindSliderCache::slider)
        .field("duration", &UIBindSliderCache::duration);
}
MIMIC_REGISTER(UIBindBossStatus) {
    type.field("slider", &UIBindBossStatus::slider)
        .field("bossName", &UIBindBossStatus::bossName)
        .field("HP", &UIBindBossStatus::HP)
        .method("Hide", &UIBindBossStatus::Hide)
        .method("SetHPText", &UIBindBossStatus::SetHPText);
}

}  // namespace UI::BindData

using UI::BindData::Fraction;
using UI::BindData::GeneralNumber;
using UI::BindData::HudSources;
using UI::BindData::WriteLabel;

// ---- bonuses

void UIBindProperty::Update() {
    const auto& cache = PlayCacheManage::Cache();
    WriteLabel(attack.get(), std::to_string(cache.damage));
    std::string unit = LanguageManager::instance().getTextByFullPath("UI/SecondUnit");
    // If the language table lacks the unit, the built-in one is used so the number never stands
    // without a unit.
    WriteLabel(coolTime.get(), GeneralNumber(cache.coolTime) + (unit.empty() ? "秒" : unit));
    // The three rates are already percentages in the cache: they get a "%" sign and no scaling by
    // 100.
    WriteLabel(recoverHpRate.get(), std::to_string(cache.recoverHpRate) + "%");
    WriteLabel(criticalRate.get(), std::to_string(cache.criticalRate) + "%");
    WriteLabel(criticalDamage.get(), std::to_string(cache.criticalDamage) + "%");
}

// ---- wave time

void UIBindGeneratorLastTime::Start() { Invoke("SetEnable", 0.1f); }
void UIBindGeneratorLastTime::SetEnable() { enable = true; }
void UIBindGeneratorLastTime::Update() {
    // Nothing is written until SetEnable has run, 0.1 s after Start, nor in a scene without a wave
    // generator; the label then keeps its scene text.
    if (!enable || !MonsterContinueGenerator::instance) return;
    // An idle wave (not yet started, or over) shows no clock: "00" before the fight reads as a
    // fight already lost, and after it the label would sit over the opened exit.
    const float left = MonsterContinueGenerator::instance->GetLastTime();
    WriteLabel(text.get(), left > 0 ? UI::BindData::TwoDigitSeconds(left) : std::string());
}

// ---- avatar

void UIBindAvatar::Awake() { MsgCore<bool>::Listen(MsgTopic::Skill, MsgEvent::Imitate, this, &UIBindAvatar::SetAvatar); }
// The listener stays on from Awake until here, also while the object is disabled, unlike the boss
// bar and the quest list.
void UIBindAvatar::OnDestroy() {
    MsgCore<bool>::Remove(MsgTopic::Skill, MsgEvent::Imitate, this, &UIBindAvatar::SetAvatar);
}

void UIBindAvatar::Start() {
    const auto& cache = PlayCacheManage::Cache();
    // With no held form, or one without a picture, only the second image is hidden; the main image
    // keeps the sprite set in the scene.
    if (!cache.imitateData || !HudSources::Avatar(cache.imitateData)) {
        if (imageSub) imageSub->gameObject()->SetActive(false);
        return;
    }
    // The form may have been taken before this object existed, so the first state comes from the
    // cache and not from a message.
    SetAvatar(cache.isImitated);
}

void UIBindAvatar::SetAvatar(bool isImitate) {
    const auto& cache = PlayCacheManage::Cache();
    if (!cache.imitateData) {
        if (imageSub) imageSub->gameObject()->SetActive(false);
        return;
    }
    // The main image shows the current form and the second one the other: while imitating, main is
    // held and second is own; after changing back they swap.
    auto held = HudSources::Avatar(cache.imitateData);
    auto own = HudSources::Avatar(cache.originImitateData);
    if (imageMain) imageMain->setSprite(isImitate ? held : own);
    if (imageSub) {
        imageSub->setSprite(isImitate ? own : held);
        // Switched on again because Start or an earlier message without a held form may have
        // hidden it.
        imageSub->gameObject()->SetActive(true);
    }
}

// ---- quest list

void UIBindQuestWaitList::Start() {
    // The first OnEnable comes before Start and finds this false, so the first fill is left to
    // DelayInit; each later enable refreshes at once.
    started_ = true;
    Invoke("DelayInit", 0.1f);
}
void UIBindQuestWaitList::DelayInit() { OnQuestChange(0); }

void UIBindQuestWaitList::OnEnable() {
    MsgCore<int>::Listen(MsgTopic::Quest, MsgEvent::Change, this, &UIBindQuestWaitList::OnQuestChange);
    // Changes made while hidden (a cut-scene's dialogue hands out a quest) were not heard.
    if (started_) OnQuestChange(0);
}
void UIBindQuestWaitList::OnDisable() {
    MsgCore<int>::Remove(MsgTopic::Quest, MsgEvent::Change, this, &UIBindQuestWaitList::OnQuestChange);
}

void UIBindQuestWaitList::Clear() {
    for (auto& row : waitQuestUIList)
        if (row) engine::Destroy(row.get());
    waitQuestUIList.clear();
}

// Rows appear in call order, since each is moved to the last sibling place: with three children
// after the copy, that is index 2. The label search includes inactive children because the copy
// may still be switched off, and the row is activated last, with its text already in place.
void UIBindQuestWaitList::AddRow(const std::string& label) {
    engine::GameObject* row = engine::Instantiate(questTemplate.get(), engine::Vec3{0, 0, 0}, 0, gameObject());
    if (!row) return;
    row->SetSiblingIndex(gameObject()->childCount() - 1);
    WriteLabel(row->GetComponentInChildren<engine::ui::Text>(true), label);
    waitQuestUIList.emplace_back(row);
    row->SetActive(true);
}

// The argument is ignored and the whole list is rebuilt. Clearing comes before the template test,
// so a missing template gives an empty list and not outdated rows.
void UIBindQuestWaitList::OnQuestChange(int) {
    Clear();
    if (!questTemplate) {
        engine::Log::Warning(gameObject()->path() + ": the quest list has no row template; no rows");
        return;
    }
    QuestDataHolder& book = PersistManager::instance().gameData.questDataHolder;
    const LanguageManager& texts = LanguageManager::instance();
    for (const Quest& quest : book.GetAllStateQuest(QuestState::Wait)) {
        const auto& targets = quest.questDefine.conditions;
        // Saved progress and the quest's definition may differ in length, so only indices present
        // in both are compared, while the total stays the defined count. Three targets with two
        // saved counts, 5 of 5 and 1 of 4, give "(1/3)".
        std::size_t both = std::min(targets.size(), quest.conditions.size());
        int done = 0;
        for (std::size_t i = 0; i < both; ++i)
            if (quest.conditions[i].count >= targets[i].count) ++done;
        AddRow(texts.getTextByFullPath(quest.questDefine.description) + " (" + std::to_string(done) + "/" +
               std::to_string(targets.size()) + ")");
    }
    // Deliverable quests are listed after the waiting ones and shown as complete without counting:
    // two conditions give "(2/2)".
    for (const Quest& quest : book.GetAllStateQuest(QuestState::Deliverable)) {
        std::string n = std::to_string(quest.questDefine.conditions.size());
        AddRow(texts.getTextByFullPath(quest.questDefine.description) + " (" + n + "/" + n + ")");
    }
}

// ---- record screens

void UIBindDeadCount::Awake() { _text.reset(GetComponent<engine::ui::Text>()); }
// Read once per enabling; a count that changes while the label is visible shows the next time it
// is enabled.
void UIBindDeadCount::OnEnable() {
    WriteLabel(_text.get(), std::to_string(PersistManager::instance().gameData.deadCount));
}

void UIBindStoryEnd::OnEnable() {
    const auto& ends = PersistManager::instance().gameData.storyEnd;
    // The index is scene data and the record's length is save data, so they can disagree: index 3
    // in a record of three entries is refused. The test for negatives also protects the unsigned
    // cast below.
    if (storyEndIndex < 0 || storyEndIndex >= static_cast<int>(ends.size())) {
        engine::Log::Warning(gameObject()->path() + ": story ending " + std::to_string(storyEndIndex) +
                             " is not in the record (it holds " + std::to_string(ends.size()) + "); nothing shown");
        return;
    }
    const BaseTool::Entry& end = ends[static_cast<std::size_t>(storyEndIndex)];
    // The record keeps its state as text. "0" hides the name and greys the picture, "1" shows the
    // name and restores full colour in case it was greyed before, and any other value leaves both
    // untouched.
    if (end.value == "0") {
        WriteLabel(text.get(), "???");
        if (image) image->color = engine::Color{0.5f, 0.5f, 0.5f, 1};
    } else if (end.value == "1") {
        WriteLabel(text.get(), LanguageManager::instance().getText("End", end.key));
        if (image) image->color = engine::Color{1, 1, 1, 1};
    }
}

void UIBindAutoLock::Awake() {
    _toggle.reset(GetComponent<engine::ui::Toggle>());
    if (_toggle) listener_ = _toggle->onValueChanged.AddListener([this](bool on) { ChangeValue(on); });
}
void UIBindAutoLock::OnEnable() {
    // The listener is already attached from Awake, so a change event raised by this call merely
    // stores the same value back.
    if (_toggle) _toggle->setIsOn(GameSettingManager::instance().settings.EnemyDeadAutoLock);
}
// Changes the settings in memory; nothing is written to disk here.
void UIBindAutoLock::ChangeValue(bool value) { GameSettingManager::instance().settings.EnemyDeadAutoLock = value; }
void UIBindAutoLock::OnDestroy() {
    if (listener_ && _toggle) _toggle->onValueChanged.RemoveListener(listener_);
}

MIMIC_REGISTER(UIBindProperty) {
    type.field("attack", &UIBindProperty::attack)
        .field("coolTime", &UIBindProperty::coolTime)
        .field("recoverHpRate", &UIBindProperty::recoverHpRate)
        .field("criticalRate", &UIBindProperty::criticalRate)
        .field("criticalDamage", &UIBindProperty::criticalDamage);
}
// Start reaches SetEnable through Invoke by name, so the name registered here and the string there
// must change together.
MIMIC_REGISTER(UIBindGeneratorLastTime) {
    type.field("text", &UIBindGeneratorLastTime::text)
        .field("enable", &UIBindGeneratorLastTime::enable)
        .method("SetEnable", &UIBindGeneratorLastTime::SetEnable);
}
MIMIC_REGISTER(UIBindAvatar) {
    type.field("imageMain", &UIBindAvatar::imageMain)
        .field("imageSub", &UIBindAvatar::imageSub)
        .method("SetAvatar", &UIBindAvatar::SetAvatar);
}
// DelayInit is likewise invoked by name from Start and has to stay registered under that name.
MIMIC_REGISTER(UIBindQuestWaitList) {
    type.field("questTemplate", &UIBindQuestWaitList::questTemplate)
        .method("DelayInit", &UIBindQuestWaitList::DelayInit)
        .method("OnQuestChange", &UIBindQuestWaitList::OnQuestChange)
        .method("Clear", &UIBindQuestWaitList::Clear);
}
MIMIC_REGISTER(UIBindDeadCount) { type.field("_text", &UIBindDeadCount::_text); }
MIMIC_REGISTER(UIBindStoryEnd) {
    type.field("image", &UIBindStoryEnd::image)
        .field("storyEndIndex", &UIBindStoryEnd::storyEndIndex)
        .field("text", &UIBindStoryEnd::text);
}
MIMIC_REGISTER(UIBindAutoLock) { type.field("_toggle", &UIBindAutoLock::_toggle).method("ChangeValue", &UIBindAutoLock::ChangeValue); }
