// Draws every screen canvas over the world (the interface's place in the draw phase), lowest
// sorting order first, each tree in hierarchy order; world-space canvases go into the cameras'
// world pass.
#include <SDL.h>

#include "engine/core/lifecycle.h"
#include "engine/core/loop.h"
#include "engine/render/backend.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {
namespace {
void DrawCanvas(Canvas* canvas, DrawContext& ctx) {
    WalkCanvas(canvas, [&](GameObject*, const ResolvedRect& r, const TreeState& s, const Parts& parts) {
        if (s.alpha <= 0) return;
        ctx.alpha = s.alpha;
        ctx.clipped = s.clipped;
        if (s.clipped) ctx.clip = ctx.ToScreen(s.clip);
        for (int i = 0; i < parts.graphicCount; ++i) {
            Graphic* g = parts.graphics[i];
            if (g->isActiveAndEnabled()) Lifecycle::Guard(g, "draw", [&] { g->Draw(ctx, r); });
        }
    });
}

void DrawInterface() {
    SDL_Renderer* renderer = render::Renderer();
    if (!renderer) return;
    LayoutGroup::ApplyAll();
    for (Canvas* canvas : Canvas::AllSorted()) {
        DrawContext ctx;
        ctx.renderer = renderer;
        ctx.scale = canvas->scale();
        DrawCanvas(canvas, ctx);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

// World-space canvases join each camera's world pass: their units are world units from their
// object's position, drawn through the camera's view.
void WorldCanvases(const Camera&, std::vector<WorldDrawItem>& items) {
    auto canvases = Canvas::AllWorld();
    if (canvases.empty()) return;
    LayoutGroup::ApplyAll();
    for (Canvas* canvas : canvases) {
        Ref<Canvas> ref(canvas);
        items.push_back({canvas, canvas->sortingLayer, canvas->sortingOrder, canvas->gameObject()->position().y,
                         [ref](const WorldView& view) {
                             Canvas* c = ref.get();
                             SDL_Renderer* renderer = render::Renderer();
                             if (!c || !renderer) return;
                             DrawContext ctx;
                             ctx.renderer = renderer;
                             ctx.scale = view.pixelsPerUnit;
                             ctx.placed = true;
                             ctx.origin = view.WorldToPixel(c->gameObject()->position().xy());
                             DrawCanvas(c, ctx);
                             SDL_RenderSetClipRect(renderer, nullptr);
                         }});
    }
}

[[maybe_unused]] const bool hooked = [] {
    Loop::AddHook(Phase::Draw, DrawInterface, 100);
    Camera::AddWorldDrawSource(WorldCanvases);
    return true;
}();
}  // namespace
}  // namespace engine::ui
