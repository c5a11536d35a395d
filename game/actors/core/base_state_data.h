#pragma once
// An actor's run-time numbers and the hero's extra numbers. Each actor works on its own deep copy
// of its data asset's record; the asset itself never changes at run time.
#include <string>

#include "game/framework/record_json.h"

namespace Core::StateData {

struct BaseStateData {
    int HP = 0;
    // Shown by the boss bar and scaled with HP by the enemy generator; the health cap is the run
    // cache's maxHp, not this.
    int maxHP = 0;
    float moveVelocity = 0;
    int vertigoValue = 10;
    int vertigoMaxValue = 10;      // doubles at each stun
    float vertigoDuration = 10;    // halves at each stun
    float vertigoResetTime = 10;   // pause after which the next stun hit refills the gauge
    int staminaValue = 100;
    int staminaMaxValue = 100;
    float restDuration = 10;
    int staminaRecoverAmount = 1;
    float staminaRecoverSpeed = 1;
    // Text path of the lines a tired actor says, separated by "$".
    std::string staminaTexts;
};
MIMIC_RECORD(BaseStateData, HP, maxHP, moveVelocity, vertigoValue, vertigoMaxValue, vertigoDuration, vertigoResetTime,
             staminaValue, staminaMaxValue, restDuration, staminaRecoverAmount, staminaRecoverSpeed, staminaTexts)

struct PlayerStateData {
    float dashSpeed = 0;
};
MIMIC_RECORD(PlayerStateData, dashSpeed)

}  // namespace Core::StateData
