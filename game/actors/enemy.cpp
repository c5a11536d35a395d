/*
 * Passes a hit to the base actor, then alerts the AI if there is one; an enemy already dead
 * ignores both.
 */
#include "game/actors/enemy.h"

#include "engine/reflect/registry.h"
#include "game/actors/input_handler.h"

void Enemy::Damage(AbstractrActor* damageFrom, int damage, int vertigoValue) {
    if (IsDead()) return;
    AbstractrActor::Damage(damageFrom, damage, vertigoValue);
    if (auto* ai = GetComponent<Input::EnemyInputHandler>()) ai->FindTarget(5.0f);
}

MIMIC_REGISTER(Enemy) { type.base<Actor>(); }
