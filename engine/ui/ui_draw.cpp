// Draws every canvas over the world (the interface's place in the draw phase), lowest sorting
// order first, each tree in hierarchy order.
#include <SDL.h>

#include "engine/core/lifecycle.h"
#include "engine/core/loop.h"
#include "engine/render/backend.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {
namespace {
void DrawInterface() {
    SDL_Renderer* renderer = render::Renderer();
    if (!renderer) return;
    LayoutGroup::ApplyAll();
    for (Canvas* canvas : Canvas::AllSorted()) {
        DrawContext ctx;
        ctx.renderer = renderer;
        ctx.scale = canvas->scale();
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
    SDL_RenderSetClipRect(renderer, nullptr);
}

[[maybe_unused]] const bool hooked = [] {
    Loop::AddHook(Phase::Draw, DrawInterface, 100);
    return true;
}();
}  // namespace
}  // namespace engine::ui
