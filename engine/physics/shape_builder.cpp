#include "engine/physics/shape_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/b2_convert.h"

namespace engine {
namespace {
// Below these a shape has no usable area for Box2D's mass and hull computations.
constexpr float kMinHalfExtent = 0.0005f;
constexpr float kMinRadius = 0.0005f;

void AppendCircle(Vec2 center, float radius, std::vector<BuiltShape>& out) {
    if (radius < kMinRadius) return;
    b2CircleShape c;
    c.m_p = ToB2(center);
    c.m_radius = radius;
    out.emplace_back(c);
}

void AppendBox(float hx, float hy, Vec2 center, float angle, std::vector<BuiltShape>& out) {
    b2PolygonShape p;
    if (MakeBox(hx, hy, center, angle, p)) out.emplace_back(p);
}

// An octagon: the box with each corner cut `cut` along both of its sides, kept short of the
// middle of the shorter side so that no two corners meet.
void AppendCutBox(float hx, float hy, float cut, Vec2 center, float angle, std::vector<BuiltShape>& out) {
    cut = std::min(cut, std::min(hx, hy) * 0.9f);
    if (!(hx >= kMinHalfExtent && hy >= kMinHalfExtent) || cut < kMinHalfExtent) {
        AppendBox(hx, hy, center, angle, out);
        return;
    }
    const Vec2 corners[8] = {{hx - cut, -hy}, {hx, -hy + cut}, {hx, hy - cut},   {hx - cut, hy},
                             {-hx + cut, hy}, {-hx, hy - cut}, {-hx, -hy + cut}, {-hx + cut, -hy}};
    const float c = std::cos(angle), s = std::sin(angle);
    b2Vec2 points[8];
    for (int i = 0; i < 8; ++i)
        points[i] = ToB2(center + Vec2{corners[i].x * c - corners[i].y * s, corners[i].x * s + corners[i].y * c});
    b2PolygonShape p;
    p.Set(points, 8);
    out.emplace_back(p);
}
}  // namespace

// The negated comparison also rejects NaN extents, which a plain "less than" test would let
// through. On false, the output shape is left untouched.
bool MakeBox(float hx, float hy, Vec2 center, float angle, b2PolygonShape& out) {
    if (!(hx >= kMinHalfExtent && hy >= kMinHalfExtent)) return false;
    out.SetAsBox(hx, hy, ToB2(center), angle);
    return true;
}

void AppendShapes(const LocalShape& s, const Affine2& m, std::vector<BuiltShape>& out) {
    Vec2 center = m.Apply(s.center);
    Vec2 ax = m.axisX(), ay = m.axisY();
    float sx = ax.length(), sy = ay.length();
    // Orientation of the object's x axis in the frame; a mirrored axis leaves a box the same set.
    float angle = std::atan2(ax.y, ax.x);
    switch (s.kind) {
        case LocalShape::Kind::Circle:
            AppendCircle(center, s.radius * m.MaxAxisScale(), out);
            break;
        case LocalShape::Kind::Box:
            if (s.cut > 0)
                AppendCutBox(std::abs(s.size.x) * sx * 0.5f, std::abs(s.size.y) * sy * 0.5f, s.cut * std::min(sx, sy),
                             center, angle, out);
            else
                AppendBox(std::abs(s.size.x) * sx * 0.5f, std::abs(s.size.y) * sy * 0.5f, center, angle, out);
            break;
        case LocalShape::Kind::Capsule: {
            float w = std::abs(s.size.x) * sx, h = std::abs(s.size.y) * sy;
            Vec2 along = s.vertical ? Vec2{-std::sin(angle), std::cos(angle)} : Vec2{std::cos(angle), std::sin(angle)};
            float radius = (s.vertical ? w : h) * 0.5f;
            float half = std::max((s.vertical ? h : w) * 0.5f - radius, 0.0f);
            if (half < kMinHalfExtent) {
                AppendCircle(center, radius, out);
                break;
            }
            AppendCircle(center + along * half, radius, out);
            AppendCircle(center - along * half, radius, out);
            // Box2D wraps a polygon in a skin of b2_polygonRadius that a circle has not: the
            // straight part goes without, so it lies flush with the round ends and a corner
            // sliding round an end never catches on the seam.
            b2PolygonShape side;
            if (MakeBox(s.vertical ? radius : half, s.vertical ? half : radius, center, angle, side)) {
                side.m_radius = 0;
                out.emplace_back(side);
            }
            break;
        }
    }
}

void AppendShapes(const std::vector<LocalShape>& local, const Affine2& m, std::vector<BuiltShape>& out) {
    for (auto& s : local) AppendShapes(s, m, out);
}

}  // namespace engine
