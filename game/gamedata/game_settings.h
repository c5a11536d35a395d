#pragma once
// The player's settings (settings/gameSettings.dat): volumes in decibels, re-targeting after a
// kill, and the shift of the on-screen skill buttons.
#include "engine/core/math.h"
#include "game/framework/record_json.h"

struct GameSettings {
    float BGM = -4.0f;
    float Ambient = 0.0f;
    float Effect = 0.0f;
    bool EnemyDeadAutoLock = true;
    engine::Vec3 SkillButtonOffset{};

    bool operator==(const GameSettings&) const = default;
};
MIMIC_RECORD(GameSettings, BGM, Ambient, Effect, EnemyDeadAutoLock, SkillButtonOffset)
