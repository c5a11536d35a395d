#pragma once
// Conversions between the engine's vectors and Box2D's; one world unit is one Box2D metre.
#include <box2d/b2_math.h>

#include "engine/core/math.h"

namespace engine {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace engine
