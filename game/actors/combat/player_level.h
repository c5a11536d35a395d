#pragma once
// Experience and level-up cards. Monsters' death hooks give experience (GiveExp); when it reaches
// the scene's threshold (nextExp, 500 at first, times 1.4 per level) the level-up panel opens with
// up to three different cards from the manager's pool. The picked card raises one number of the
// run cache; the capped ones leave this manager's pool once they reach their cap. The run cache
// keeps level, experience and bonuses across scenes; each scene's manager starts again at 500
// with the full pool.
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/enum_json.h"
#include "engine/ui/button.h"
#include "game/framework/singleton_mono.h"

namespace Combat::PlayerLevel {

enum class LevelUpParameter : int {
    Damage = 0,
    Hp = 1,
    CoolTime = 2,
    RecoverHpRate = 3,
    CriticalRate = 4,
    CriticalDamage = 5,
};
MIMIC_ENUM_NAMES(LevelUpParameter, {LevelUpParameter::Damage, "Damage"}, {LevelUpParameter::Hp, "Hp"},
                 {LevelUpParameter::CoolTime, "CoolTime"}, {LevelUpParameter::RecoverHpRate, "RecoverHpRate"},
                 {LevelUpParameter::CriticalRate, "CriticalRate"},
                 {LevelUpParameter::CriticalDamage, "CriticalDamage"})

class PlayerLevelManager : public BaseTool::SingletonMono<PlayerLevelManager> {
public:
    int nextExp = 500;
    engine::Ref<engine::GameObject> _player;
    std::vector<LevelUpParameter> _levelCards{LevelUpParameter::Damage,       LevelUpParameter::Hp,
                                              LevelUpParameter::CoolTime,     LevelUpParameter::CriticalDamage,
                                              LevelUpParameter::CriticalRate, LevelUpParameter::RecoverHpRate};

    // Reaching nextExp keeps experience at nextExp (the surplus is lost) and opens the level-up
    // panel. Negative amounts count as 0; the sum is taken in 64 bits.
    void ExpUp(int exp);
    void LevelUp(LevelUpParameter levelUpPara);
    // Becomes the current manager and the HUD's source of the threshold.
    void Awake() override;
    // nextExp = floor(nextExp * 1.4) in single precision, saturated at the int range.
    void UpdateNextExp();
    void RemoveCard(LevelUpParameter cardtype);
    // Up to `count` different cards, uniformly drawn from the shared random source; the pool
    // stays as it is.
    std::vector<LevelUpParameter> GetRandomLevelUpCards(int count) const;

private:
    engine::GameObject* Player();
};

// Editor-wired experience giver, typically on a monster's death hook.
class GiveExp : public engine::Component {
public:
    int exp = 0;
    float percent = 0;  // a fraction of nextExp, at most 1

    void ExpUp();
    void ExpUpPercent();
};

class LevelUpSelectBtn;

// On the level-up panel: draws the cards each time it is enabled and shows their buttons, the
// first shown one selected.
class LevelCardRandomController : public engine::Component {
public:
    std::vector<engine::Ref<LevelUpSelectBtn>> _cardsGameObjects;

    void Awake() override;
    void OnEnable() override;
    // The first pick turns every card button off, so a second click while the panel closes
    // applies nothing.
    void DisableCards();
};

class LevelUpSelectBtn : public engine::Component {
public:
    LevelUpParameter LevelUpType = LevelUpParameter::Damage;
    engine::Ref<engine::ui::Button> _btn;

    void Awake() override;
};

// Editor-wired entry fired when a level is cleared.
class LevelUp : public engine::Component {
public:
    void LevelUpAction(int level);
};

}  // namespace Combat::PlayerLevel

namespace DebugTool {

// A debug holder: takes its own object away when it first starts.
class DebugData : public BaseTool::SingletonMono<DebugData> {
public:
    void Start() override;
};

}  // namespace DebugTool
