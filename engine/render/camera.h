#pragma once
// An orthographic camera looking down the z axis. Each frame (Phase::Draw, order 0) every enabled
// camera draws the renderers whose object layer is in its culling mask: cameras with a target
// render texture first, then those that draw to the screen, each group by depth. The interface
// (order 100) draws on the screen after them and may show a render texture through an image.
// Screen points are pixels of the camera's target from its bottom-left corner (y up), like the
// world; z carries the distance from the camera.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera;

// World drawing of other modules (world-space canvases), sorted in with the renderers by sorting
// layer, order and y. The owner's object layer goes through the camera's culling mask, and the
// draw runs inside the owner's guard.
struct WorldDrawItem {
    Component* owner = nullptr;
    int sortingLayer = 0;
    int sortingOrder = 0;
    float y = 0;
    std::function<void(const WorldView&)> draw;
};
using WorldDrawSource = std::function<void(const Camera&, std::vector<WorldDrawItem>&)>;

class Camera : public Component {
public:
    float orthographicSize = 5;  // half the view's height in world units
    Color backgroundColor{0.05f, 0.05f, 0.08f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    int cullingMask = -1;  // one bit per layer
    float depth = 0;
    std::shared_ptr<RenderTexture> targetTexture;
    // Texels per world unit of the pixel art this camera shows (0: no snapping). When the view
    // has at least that many pixels per unit, its scale is rounded to a whole multiple of it and
    // its centre to a whole pixel, so every texel covers the same square of whole pixels.
    float pixelArtTexelsPerUnit = 0;

    std::shared_ptr<RenderTexture> GetTargetTexture() const { return targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { targetTexture = std::move(t); }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }
    // Where the camera looks from: its position plus the offset of its impulse listener, if any.
    Vec3 viewPosition() const;
    WorldView View() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;  // 0..1 of the view from its bottom-left
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;

    // Draws the world into the target now (the frame's draw calls it).
    void Render();

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    static const std::vector<Camera*>& All();
    // Draws every enabled camera in the frame's order and leaves the screen as the target.
    static void RenderAll();
    static void AddWorldDrawSource(WorldDrawSource source);

    Camera();
    ~Camera() override;
};

void from_json(const Json& j, CameraClearFlags& f);

}  // namespace engine
