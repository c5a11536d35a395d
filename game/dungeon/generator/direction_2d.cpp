/*
 * Draws an index from 0 to 3, so a step goes along one axis.
 */
#include "game/dungeon/generator/direction_2d.h"

#include "engine/core/random.h"

namespace ProceduralMap {

engine::Vec2i Direction2D::GetBasicRandomDir() {
    return BasicDir[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(BasicDir.size())))];
}

}  // namespace ProceduralMap
