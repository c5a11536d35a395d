#pragma once
// A 2D affine map (x' = a x + b y + tx, y' = c x + d y + ty): the part of an object's transform
// that shapes need, composed exactly from local transforms so it does not drift as parents move.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Translate * rotate * scale, as GameObject::TransformPoint applies a local transform.
    static Affine2 FromLocal(Vec2 position, float degrees, Vec2 scale) {
        float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, position.x, position.y};
    }
    static Affine2 LocalOf(const GameObject& o) {
        return FromLocal(o.localPosition().xy(), o.localRotation(), o.localScale().xy());
    }
    // From the object's own space up to the ancestor's space (not including the ancestor's own
    // transform); a null ancestor gives world space.
    static Affine2 ToAncestor(const GameObject* o, const GameObject* ancestor) {
        Affine2 m;
        for (; o && o != ancestor; o = o->parent()) m = LocalOf(*o) * m;
        return m;
    }

    // This map applied after o.
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    Vec2 axisX() const { return {a, c}; }
    Vec2 axisY() const { return {b, d}; }
    float MaxAxisScale() const { return std::max(axisX().length(), axisY().length()); }
    bool operator==(const Affine2&) const = default;
};

}  // namespace engine
