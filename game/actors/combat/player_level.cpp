/*
 * Turns experience into level-ups and applies the picked card's bonus. GiveExp passes an amount to
 * the current manager, whose ExpUp writes the run cache and opens the panel at the threshold. When
 * the panel is enabled, its controller draws from the manager's pool and shows the matching
 * buttons; a click switches the buttons off and then calls LevelUp, which raises the threshold,
 * empties the experience and adds the bonus. The manager's nextExp and _levelCards and the
 * PlayCacheManage cache are the state shared between these steps.
 */
#include "game/actors/combat/player_level.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/random.h"
#include "engine/reflect/registry.h"
#include "engine/ui/event_system.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/presentation/effects/effect_manager.h"
#include "game/presentation/ui/hud_sources.h"
#include "game/presentation/ui/ui_manager.h"

using GameData::Cache::PlayCacheManage;

namespace Combat::PlayerLevel {

namespace {
// A float that may lie past the int range, cut toward zero and saturated.
int SaturatedInt(float value) {
    // NaN is unequal to itself, and converting it to int would be undefined.
    if (!(value == value)) return 0;
    // The limit is 2^31 because INT_MAX has no exact float; a cast at or past it would be
    // undefined.
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}
}  // namespace

void PlayerLevelManager::Awake() {
    SingletonMono<PlayerLevelManager>::Awake();
    // The instance is looked up at each call, so the HUD gets nullopt, not a stale pointer, while
    // there is no manager.
    UI::BindData::HudSources::nextExp = []() -> std::optional<int> {
        if (PlayerLevelManager* m = instance.get()) return m->nextExp;
        return std::nullopt;
    };
}

void PlayerLevelManager::ExpUp(int exp) {
    auto& cache = PlayCacheManage::Cache();
    const std::int64_t sum = static_cast<std::int64_t>(cache.experience) + std::max(exp, 0);
    // With 480 stored and 50 gained against 500, the sum 530 stores 500 and opens the panel.
    // Experience then stays at the threshold until LevelUp resets it.
    if (sum >= nextExp) {
        cache.experience = nextExp;
        UIManager::instance().Open(UIType::LevelUpSelectUI);
    } else {
        cache.experience = static_cast<int>(sum);
    }
}

// Starting from 500 the thresholds run 700, 980, 1372. Once nextExp is INT_MAX the product
// saturates again and it stays there.
void PlayerLevelManager::UpdateNextExp() { nextExp = SaturatedInt(std::floor(static_cast<float>(nextExp) * 1.4f)); }

void PlayerLevelManager::RemoveCard(LevelUpParameter cardtype) {
    auto it = std::find(_levelCards.begin(), _levelCards.end(), cardtype);
    // Erasing end() would be undefined, so a card that is already gone is left alone.
    if (it != _levelCards.end()) _levelCards.erase(it);
}

std::vector<LevelUpParameter> PlayerLevelManager::GetRandomLevelUpCards(int count) const {
    // Drawn cards are erased from this copy, so one pool entry can't come twice in a draw. If two
    // cards are left and three are asked for, the loop stops at two; an empty pool gives an empty
    // result.
    std::vector<LevelUpParameter> pool = _levelCards;
    std::vector<LevelUpParameter> result;
    for (int i = 0; i < count && !pool.empty(); ++i) {
        const int at = engine::Random::Range(0, static_cast<int>(pool.size()));
        result.push_back(pool[static_cast<std::size_t>(at)]);
        pool.erase(pool.begin() + at);
    }
    return result;
}

// Searches by tag only while the held reference is empty, and may still return null.
engine::GameObject* PlayerLevelManager::Player() {
    if (!_player) _player.reset(engine::GameObject::FindWithTag("Player"));
    return _player.get();
}

void PlayerLevelManager::LevelUp(LevelUpParameter levelUpPara) {
    // The threshold rises on each call, without a check that the experience had reached it.
    UpdateNextExp();
    auto& cache = PlayCacheManage::Cache();
    if (cache.level < INT_MAX) cache.level += 1;
    cache.experience = 0;
    switch (levelUpPara) {
        case LevelUpParameter::Damage:
            cache.damage += 2;
            break;
        case LevelUpParameter::Hp:
            cache.maxHp += 20;
            break;
        case LevelUpParameter::CoolTime:
            cache.coolTime += 0.05f;
            // The test is strict: exactly 0.5 keeps the card in the pool, and the next pick is cut
            // back to 0.5 and removes it.
            if (cache.coolTime > 0.5f) {
                cache.coolTime = 0.5f;
                RemoveCard(levelUpPara);
            }
            break;
        case LevelUpParameter::RecoverHpRate:
            cache.recoverHpRate += 5;
            // Reaching 100 already removes the card: 95 becomes 100 and it goes. In a later scene
            // with a full pool, a pick at 100 makes 105, which is cut back to 100 before the card
            // is removed there too.
            if (cache.recoverHpRate >= 100) {
                cache.recoverHpRate = 100;
                RemoveCard(levelUpPara);
            }
            break;
        case LevelUpParameter::CriticalRate:
            cache.criticalRate += 5;
            if (cache.criticalRate >= 100) {
                cache.criticalRate = 100;
                RemoveCard(levelUpPara);
            }
            break;
        case LevelUpParameter::CriticalDamage:
            cache.criticalDamage += 5;
            if (cache.criticalDamage >= 100) {
                cache.criticalDamage = 100;
                RemoveCard(levelUpPara);
            }
            break;
    }
    // The bonus is already applied here, so a missing hero or effect manager costs only the visual
    // effect.
    engine::GameObject* hero = Player();
    if (!hero) return;
    if (EffectManager* effects = EffectManager::instance.get())
        effects->ShowEffect(EffectEnum::LvlUpEffect, hero->position() - engine::Vec3{0, 0.5f, 0});
}

void GiveExp::ExpUp() {
    if (PlayerLevelManager* m = PlayerLevelManager::instance.get()) m->ExpUp(exp);
}

void GiveExp::ExpUpPercent() {
    // The upper limit is written back to the field, while the lower limit of 0 applies only to the
    // product below. With percent 0.25 and nextExp 700 the gain is 175.
    percent = std::min(percent, 1.0f);
    PlayerLevelManager* m = PlayerLevelManager::instance.get();
    if (!m) return;
    m->ExpUp(SaturatedInt(std::max(percent, 0.0f) * static_cast<float>(m->nextExp)));
}

void LevelCardRandomController::Awake() {
    _cardsGameObjects.clear();
    for (LevelUpSelectBtn* b : gameObject()->GetComponentsInChildren<LevelUpSelectBtn>())
        _cardsGameObjects.emplace_back(b);
}

void LevelCardRandomController::OnEnable() {
    // DisableCards left the buttons off after the last pick, so they are turned on before any
    // early return.
    for (auto& card : _cardsGameObjects)
        if (LevelUpSelectBtn* b = card.get())
            if (engine::ui::Button* button = b->_btn.get()) button->setInteractable(true);
    PlayerLevelManager* manager = PlayerLevelManager::instance.get();
    if (!manager) return;
    const std::vector<LevelUpParameter> drawn = manager->GetRandomLevelUpCards(3);
    // Leaving before the hiding loop keeps the cards as they are when nothing was drawn.
    if (drawn.empty()) return;
    for (auto& card : _cardsGameObjects)
        if (LevelUpSelectBtn* b = card.get()) b->gameObject()->SetActive(false);
    engine::GameObject* first = nullptr;
    for (auto& card : _cardsGameObjects) {
        LevelUpSelectBtn* b = card.get();
        // Cards are matched by type, so the shown ones keep the order of _cardsGameObjects and not
        // that of the draw.
        if (!b || std::find(drawn.begin(), drawn.end(), b->LevelUpType) == drawn.end()) continue;
        b->gameObject()->SetActive(true);
        if (!first) first = b->gameObject();
    }
    // The template's selected card may be one that is hidden now, and a submit would click nothing.
    if (first)
        if (engine::ui::EventSystem* events = engine::ui::EventSystem::current()) events->SetSelectedGameObject(first);
}

void LevelCardRandomController::DisableCards() {
    for (auto& card : _cardsGameObjects)
        if (LevelUpSelectBtn* b = card.get())
            if (engine::ui::Button* button = b->_btn.get()) button->setInteractable(false);
}

void LevelUpSelectBtn::Awake() {
    _btn.reset(GetComponent<engine::ui::Button>());
    if (!_btn) return;
    // The listener holds a reference instead of a raw this, so it can tell when the component is
    // gone.
    engine::Ref<LevelUpSelectBtn> self(this);
    _btn->onClick.AddListener([self] {
        LevelUpSelectBtn* b = self.get();
        if (!b) return;
        // Buttons go off before LevelUp runs. Without a controller above it, a card can switch off
        // only its own button.
        if (auto* owner = b->gameObject()->GetComponentInParent<LevelCardRandomController>()) {
            owner->DisableCards();
        } else if (engine::ui::Button* button = b->_btn.get()) {
            button->setInteractable(false);
        }
        if (PlayerLevelManager* m = PlayerLevelManager::instance.get()) m->LevelUp(b->LevelUpType);
    });
}

// Adds to the count of cleared levels; the hero's level and experience are untouched.
void LevelUp::LevelUpAction(int level) { PlayCacheManage::Cache().clearLevelCount += level; }

MIMIC_REGISTER(PlayerLevelManager) {
    type.field("nextExp", &PlayerLevelManager::nextExp)
        .field("_levelCards", &PlayerLevelManager::_levelCards)
        .method("ExpUp", &PlayerLevelManager::ExpUp)
        .method("LevelUp", &PlayerLevelManager::LevelUp)
        .method("UpdateNextExp", &PlayerLevelManager::UpdateNextExp)
        .method("RemoveCard", &PlayerLevelManager::RemoveCard);
}
MIMIC_REGISTER(GiveExp) {
    type.field("exp", &GiveExp::exp)
        .field("percent", &GiveExp::percent)
        .method("ExpUp", &GiveExp::ExpUp)
        .method("ExpUpPercent", &GiveExp::ExpUpPercent);
}
MIMIC_REGISTER(LevelCardRandomController) {}
// A button given no value stands for Damage, the member's default.
MIMIC_REGISTER(LevelUpSelectBtn) { type.field("LevelUpType", &LevelUpSelectBtn::LevelUpType); }
MIMIC_REGISTER(LevelUp) { type.method("LevelUpAction", &LevelUp::LevelUpAction); }

}  // namespace Combat::PlayerLevel

namespace DebugTool {
void DebugData::Start() { engine::Destroy(gameObject()); }
MIMIC_REGISTER(DebugData) {}
}  // namespace DebugTool
