/*
 * Draws the world once per camera, in the Draw phase between the backend's clear and present.
 * Cameras enter a shared list when constructed and leave it when destroyed; RenderAll sorts the
 * drawable ones and calls Render on each. Render gathers renderers and items from the world draw
 * sources into one list, sorts it and draws it through the camera's View. The point conversions
 * use that same View, so they agree with what is on screen, pixel snapping included.
 */
#include "engine/render/camera.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/lifecycle.h"
#include "engine/core/loop.h"
#include "engine/reflect/registry.h"
#include "engine/render/backend.h"
#include "engine/render/camera_impulse.h"
#include "engine/render/enum_names.h"

namespace engine {
namespace {
std::vector<Camera*>& List() {
    static std::vector<Camera*> list;
    return list;
}

// Adding 0.5 rounds to the nearest step: 0.5 becomes 128, not 127.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

bool Drawable(const Camera* c) { return c->hasAwoken() && !c->isDestroying() && c->isActiveAndEnabled(); }

// Puts renderers and world draw items under the same sort keys, so the two kinds can interleave.
struct Entry {
    Renderer* renderer;  // or, when null, the world draw item at `item`
    std::size_t item;
    int layer, order;
    float y;
};

std::vector<WorldDrawSource>& Sources() {
    static std::vector<WorldDrawSource> sources;
    return sources;
}

bool InMask(int cullingMask, const Component* c) {
    int layer = c->gameObject()->layer();
    // The range test comes first because shifting a 32-bit value by a negative amount or by more
    // than 31 is undefined. With mask 5, layers 0 and 2 pass.
    return layer >= 0 && layer <= 31 && (cullingMask & (1u << layer));
}
}  // namespace

void Camera::AddWorldDrawSource(WorldDrawSource source) { Sources().push_back(std::move(source)); }

Camera::Camera() { List().push_back(this); }
Camera::~Camera() { std::erase(List(), this); }
const std::vector<Camera*>& Camera::All() { return List(); }

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : std::max(1, render::ScreenWidth()); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : std::max(1, render::ScreenHeight()); }

Vec3 Camera::viewPosition() const {
    Vec3 p = gameObject()->position();
    if (auto* listener = gameObject()->GetComponent<CameraImpulseListener>(); listener && listener->isActiveAndEnabled())
        p += Vec3(listener->CurrentOffset());
    return p;
}

WorldView Camera::View() const {
    WorldView v;
    v.width = pixelWidth();
    v.height = pixelHeight();
    v.centre = viewPosition().xy();
    // The orthographic size is half the visible height in world units: 540 pixels at size 5 give
    // 54 pixels per unit.
    v.pixelsPerUnit = v.height / (2.0f * std::max(1e-4f, orthographicSize));
    if (float t = pixelArtTexelsPerUnit; t > 0 && v.pixelsPerUnit >= t) {
        // Gives each texel a whole number of pixels: 54 pixels per unit at 16 texels is 3.375,
        // rounded to 3, so 48. The centre then moves to a whole pixel, so x = 1.01 becomes 48 / 48
        // = 1. Views with less than one pixel per texel skip this.
        v.pixelsPerUnit = std::round(v.pixelsPerUnit / t) * t;
        v.centre = {std::round(v.centre.x * v.pixelsPerUnit) / v.pixelsPerUnit,
                    std::round(v.centre.y * v.pixelsPerUnit) / v.pixelsPerUnit};
    }
    return v;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    WorldView v = View();
    Vec2 px = v.WorldToPixel(world.xy());
    // Flipping y makes it count from the bottom, as ScreenToWorldPoint expects; z is the distance
    // from the camera along z.
    return {px.x, v.height - px.y, world.z - viewPosition().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    WorldView v = View();
    // With a 960 pixel wide view, 48 pixels per unit and the centre at 0, screen x 720 gives (720
    // - 480) / 48 = 5.
    float x = v.centre.x + (screen.x - v.width * 0.5f) / v.pixelsPerUnit;
    float y = v.centre.y + (screen.y - v.height * 0.5f) / v.pixelsPerUnit;
    return {x, y, viewPosition().z + screen.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 s = WorldToScreenPoint(world);
    return {s.x / pixelWidth(), s.y / pixelHeight(), s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    return ScreenToWorldPoint({viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z});
}

void Camera::Render() {
    SDL_Renderer* r = render::Renderer();
    if (!r) return;
    SDL_Texture* target = nullptr;
    if (targetTexture) {
        target = targetTexture->Gpu(r);
        if (!target) return;
    }
    SDL_SetRenderTarget(r, target);
    // Without the clear, the camera draws over what its target already holds, such as the picture
    // of a camera with a lower depth.
    if (clearFlags == CameraClearFlags::SolidColor) {
        SDL_SetRenderDrawColor(r, Byte(backgroundColor.r), Byte(backgroundColor.g), Byte(backgroundColor.b),
                               Byte(backgroundColor.a));
        SDL_RenderClear(r);
    }
    WorldView view = View();
    std::vector<Entry> entries;
    for (Renderer* rd : Renderer::All()) {
        if (!rd->IsDrawable() || !InMask(cullingMask, rd)) continue;
        Vec2 lo, hi;
        // A renderer that reports no bounds is kept, since it cannot be shown to lie outside the
        // view.
        if (rd->WorldBounds(lo, hi) && !view.Overlaps(lo, hi)) continue;
        entries.push_back({rd, 0, rd->sortingLayer, rd->sortingOrder, rd->SortY()});
    }
    std::vector<WorldDrawItem> items;
    for (auto& source : Sources()) source(*this, items);
    // Entries refer to items by index, so they are made after the sources have finished filling
    // the vector. Items without an owner are dropped.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].owner && InMask(cullingMask, items[i].owner))
            entries.push_back({nullptr, i, items[i].sortingLayer, items[i].sortingOrder, items[i].y});
    // Being stable, the sort keeps full ties in the order gathered, renderers before items, so
    // they do not swap from frame to frame.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.y > b.y;  // higher up the screen is further away: drawn first
    });
    for (const Entry& e : entries) {
        if (e.renderer) {
            Lifecycle::Guard(e.renderer, "Draw", [&] { e.renderer->Draw(view); });
        } else {
            WorldDrawItem& item = items[e.item];
            Lifecycle::Guard(item.owner, "Draw", [&] { item.draw(view); });
        }
    }
    if (targetTexture) targetTexture->MarkDrawn(clearFlags == CameraClearFlags::SolidColor && backgroundColor.a >= 1);
}

// The first drawable camera tagged MainCamera wins; otherwise the first drawable one in
// construction order, or null when there is none.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : List()) {
        if (!Drawable(c)) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::RenderAll() {
    SDL_Renderer* r = render::Renderer();
    if (!r) return;
    std::vector<Camera*> cams;
    for (Camera* c : List())
        if (Drawable(c)) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        // Cameras with a target texture go first, so those drawing to the screen can show this
        // frame's picture of it. Within each group a lower depth is drawn earlier.
        if (at != bt) return at;
        return a->depth < b->depth;
    });
    for (Camera* c : cams) Lifecycle::Guard(c, "Render", [&] { c->Render(); });
    // Later Draw hooks, the interface and Present, expect the screen as the target, not the last
    // camera's texture.
    SDL_SetRenderTarget(r, nullptr);
}

namespace {
constexpr std::array<std::string_view, 2> kClearNames = {"SolidColor", "Nothing"};
// Initialising this constant adds the hook at program start, before any camera needs to exist.
[[maybe_unused]] const bool hooked = [] {
    Loop::AddHook(Phase::Draw, [] { Camera::RenderAll(); }, 0);
    return true;
}();
}  // namespace

void from_json(const Json& j, CameraClearFlags& f) { ReadEnum(j, f, kClearNames, "clear flag"); }

MIMIC_REGISTER(Camera) {
    type.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearFlags", &Camera::clearFlags)
        .field("cullingMask", &Camera::cullingMask)
        .field("depth", &Camera::depth)
        .field("pixelArtTexelsPerUnit", &Camera::pixelArtTexelsPerUnit)
        .field("targetTexture", &Camera::targetTexture)
        .property("targetTexture", &Camera::GetTargetTexture, &Camera::SetTargetTexture);
}

}  // namespace engine
