/*
 * Draws text labels placed in the world on top of the finished frame. A hook in the draw phase
 * gathers the labels, drops the inactive ones, sorts the rest and has each draw itself. A label
 * gets its screen point and its pixels per world unit from Project, which asks the projector set
 * by code or, when none is set, works from the camera. Text size and position both follow from
 * that one answer.
 */
#include "engine/ui/world_text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/lifecycle.h"
#include "engine/core/loop.h"
#include "engine/reflect/registry.h"
#include "engine/render/camera.h"
#include "engine/render/backend.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/draw_util.h"
#include "engine/ui/font_cache.h"

namespace engine::ui {
namespace {
WorldText::Projector& Current() {
    static WorldText::Projector p;
    return p;
}

bool DefaultProjection(Vec3 world, Vec2& screen, float& ppu) {
    if (Camera* main = Camera::main(); main && !main->GetTargetTexture()) {
        Vec3 p = main->WorldToScreenPoint(world);
        ppu = main->View().pixelsPerUnit;
        // WorldToScreenPoint measures y from the bottom while labels are placed from the top, so y
        // is taken from the screen height.
        screen = {p.x, static_cast<float>(render::ScreenHeight()) - p.y};
        return true;
    }
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    Vec2 centre = cam ? cam->position().xy() : Vec2{};
    float h = static_cast<float>(render::ScreenHeight()), w = static_cast<float>(render::ScreenWidth());
    // The fallback shows ten units of height. On a 720 pixel high screen that is 72 pixels per
    // unit, and a point one unit above the centre lands at y = 360 - 72 = 288.
    ppu = h / 10.0f;
    screen = {w / 2 + (world.x - centre.x) * ppu, h / 2 - (world.y - centre.y) * ppu};
    return true;
}

void DrawAll() {
    SDL_Renderer* renderer = render::Renderer();
    if (!renderer || WorldText::live() == 0) return;
    auto texts = GameObject::FindObjectsOfType<WorldText>();
    std::erase_if(texts, [](WorldText* t) { return !t->isActiveAndEnabled(); });
    // The sort is stable, so labels equal in both layer and order keep the sequence they were
    // found in.
    std::stable_sort(texts.begin(), texts.end(), [](WorldText* a, WorldText* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        return a->sortingOrder < b->sortingOrder;
    });
    for (WorldText* t : texts) Lifecycle::Guard(t, "draw", [&] { t->DrawNow(renderer); });
}

// The variable exists for its initialiser, which registers the hook during static initialisation.
[[maybe_unused]] const bool hooked = [] {
    Loop::AddHook(Phase::Draw, DrawAll, 50);
    return true;
}();
}  // namespace

std::string WorldText::sortingLayerName() const { return SortingLayers::NameOf(sortingLayer); }
void WorldText::setSortingLayerName(std::string name) {
    SetSortingLayerByName(sortingLayer, name, gameObject() ? gameObject()->path() : std::string("a world text"));
}

void WorldText::SetProjector(Projector p) { Current() = std::move(p); }

bool WorldText::Project(Vec3 world, Vec2& screen, float& ppu) {
    return Current() ? Current()(world, screen, ppu) : DefaultProjection(world, screen, ppu);
}

void WorldText::DrawNow(SDL_Renderer* renderer) {
    if (text.empty() || color.a <= 0) return;
    Vec2 at;
    float ppu = 0;
    if (!Project(gameObject()->position(), at, ppu) || ppu <= 0) return;
    Vec3 s = gameObject()->lossyScale();
    // The absolute scale keeps the size positive on a mirrored object, and the floor of 1 keeps a
    // tiny label from asking for a zero-sized font. Size 0.5 at 72 pixels per unit and scale 1
    // gives 36.
    int px = std::max(1, static_cast<int>(std::lround(size * ppu * std::abs(s.y))));
    int align = static_cast<int>(alignment) % 3;
    Fonts::Rendered out = Fonts::Render(renderer, text, px, 0, align);
    if (!out.texture) return;
    DrawContext ctx;
    ctx.renderer = renderer;
    // The block sits around the point as the anchor says (y down on screen).
    int a = static_cast<int>(alignment);
    // The anchor counts through rows of three: the remainder is the column, the quotient the row.
    // Anchor 4 gives 1 and 1, so half the width and half the height come off and the block is
    // centred on the point.
    float x = at.x - out.width * ((a % 3) * 0.5f);
    float y = at.y - out.height * ((a / 3) * 0.5f);
    QuadSource src{nullptr, out.texture, {0, 0, float(out.width), float(out.height)}, out.width, out.height};
    QuadTarget dst{{std::round(x), std::round(y), float(out.width), float(out.height)}, false, false};
    DrawPart(ctx, src, dst, 0, 0, 1, 1, color);
}

MIMIC_REGISTER(WorldText) {
    type.field("text", &WorldText::text)
        .field("size", &WorldText::size)
        .field("color", &WorldText::color)
        .field("alignment", &WorldText::alignment)
        .field("sortingLayer", &WorldText::sortingLayer)
        .fieldWith<SortingLayerNameIO>("sortingLayerName", &WorldText::sortingLayer)
        .field("sortingOrder", &WorldText::sortingOrder)
        .property("sortingLayerName", &WorldText::sortingLayerName, &WorldText::setSortingLayerName)
        .property("text", &WorldText::getText, &WorldText::setText);
}

}  // namespace engine::ui
