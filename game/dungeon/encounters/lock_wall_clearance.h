#pragma once
// The boss room's lock wall rises over every corridor cell. A hero who sets the fight off while
// still standing in a corridor (the trigger's area reaches past a small room's edge) would be
// sealed inside the wall and could not move again; this steps such a hero onto the nearest free
// floor cell, inside the room where there is one.
#include <string>

#include "engine/core/component.h"

class LockWallClearance : public engine::Component {
public:
    std::string lockWallName = "Grid/BossLockWall";
    std::string wallsName = "Grid/Walls";

    // Called as the lock wall is shown.
    void ClearHero();
};
