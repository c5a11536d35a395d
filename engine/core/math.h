/*
 * Small value types with public fields and component-wise arithmetic, cheap to copy and mostly
 * usable in constant expressions. The 2D types widen to their 3D forms implicitly with z set to 0,
 * while going from integer cells to floats takes an explicit toVec2 call. Equality is exact for
 * floats too, so results that differ by rounding compare unequal. The hash at the end lets integer
 * cells serve as keys in unordered containers.
 */
#pragma once
// Plain value types of the engine: vectors, integer cells, colours, integer bounds.
#include <cmath>
#include <cstddef>
#include <functional>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // s must not be zero: nothing checks it, and the components would become infinite or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root; compare it with a squared distance, so a radius of 3 is tested
    // against 9.
    constexpr float sqrLength() const { return x * x + y * y; }
    Vec2 normalized() const {
        float l = length();
        // A vector of length 1e-5 or less gives zero instead of dividing by almost nothing, so
        // callers may get a result that is not of unit length. (3, 4) has length 5 and gives (0.6,
        // 0.8).
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).length(); }
    // t is not clamped: from (0, 0) to (2, 0), a t of 1.5 gives (3, 0).
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Vec2i {
    int x = 0, y = 0;
    constexpr Vec2i() = default;
    constexpr Vec2i(int x_, int y_) : x(x_), y(y_) {}
    constexpr Vec2i operator+(Vec2i o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2i operator-(Vec2i o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2i operator*(int s) const { return {x * s, y * s}; }
    Vec2i& operator+=(Vec2i o) { x += o.x; y += o.y; return *this; }
    constexpr bool operator==(const Vec2i&) const = default;
    // Orders by x first and then y, so (1, 9) comes before (2, 0).
    constexpr auto operator<=>(const Vec2i&) const = default;
    constexpr Vec2 toVec2() const { return {float(x), float(y)}; }
};

struct Vec3i {
    int x = 0, y = 0, z = 0;
    constexpr Vec3i() = default;
    constexpr Vec3i(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3i(Vec2i v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3i operator+(Vec3i o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3i operator-(Vec3i o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr bool operator==(const Vec3i&) const = default;
    constexpr Vec2i xy() const { return {x, y}; }
};

// Integer box: position is the minimum corner, size the extent; max is exclusive.
struct BoundsInt {
    Vec3i position;
    Vec3i size;
    constexpr BoundsInt() = default;
    constexpr BoundsInt(Vec3i pos, Vec3i sz) : position(pos), size(sz) {}
    constexpr Vec3i min() const { return position; }
    // A box at (1, 1, 0) with size (3, 2, 1) has max (4, 3, 1), so its last cell is (3, 2, 0) and
    // loops must stop before max.
    constexpr Vec3i max() const { return position + size; }
    constexpr int xMin() const { return position.x; }
    constexpr int yMin() const { return position.y; }
    constexpr int xMax() const { return position.x + size.x; }
    constexpr int yMax() const { return position.y + size.y; }
    // Halves in float, so a box at x 0 with width 3 centres on 1.5 and not on cell 1.
    Vec3 center() const {
        return {position.x + size.x / 2.0f, position.y + size.y / 2.0f, position.z + size.z / 2.0f};
    }
    constexpr bool operator==(const BoundsInt&) const = default;
};

struct Color {
    // A default colour is opaque white, not transparent black.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    // The low edges are inside and the high edges outside: with x 0 and width 2, a point at 0 is
    // in and one at 2 belongs to a neighbour starting there. A rectangle of zero width or height
    // contains nothing.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace engine

template <>
struct std::hash<engine::Vec2i> {
    std::size_t operator()(const engine::Vec2i& v) const noexcept {
        // Packs x into the high 32 bits and y into the low 32. The cast to unsigned keeps a
        // negative y from sign-extending over x's half: (1, -1) packs to 0x00000001FFFFFFFF.
        return std::hash<long long>()((static_cast<long long>(v.x) << 32) ^ static_cast<unsigned>(v.y));
    }
};
