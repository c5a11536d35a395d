#pragma once
// A polyline of world (or, with useWorldSpace false, the object's local) points, drawn as a strip
// whose width and colour go from the start values to the end values along its length. With a
// sprite the strip repeats the sprite along its length (one copy per sprite-shaped stretch).
//   {"type": "LineRenderer", "fields": {"positions": [[0, 0], [3, 1]], "startWidth": 0.2,
//     "endWidth": 0.2, "startColor": "#ff0000", "endColor": "#ff0000", "useWorldSpace": true}}
#include <memory>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    std::vector<Vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;
    bool loop = false;
    std::shared_ptr<Sprite> sprite;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n) { positions.resize(static_cast<std::size_t>(std::max(0, n))); }
    // Out-of-range indices are ignored (GetPosition gives the origin).
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vec3>& points) { positions = points; }
    float widthMultiplier = 1;

    void Draw(const WorldView& view) override;
    bool WorldBounds(Vec2& min, Vec2& max) const override;

    // A line draws at most this many quads; the rest of a longer one is left out (with one warning).
    static constexpr int kMaxQuads = 4096;
    // The quads of the last draw.
    int drawnQuads() const { return drawnQuads_; }

private:
    int drawnQuads_ = 0;
    bool warnedCap_ = false;
    std::vector<Vec2> WorldPoints() const;
};

}  // namespace engine
