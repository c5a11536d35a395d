/*
 * Keeps a table of the living interface parts, filled by the UIPart constructor and emptied by its
 * destructor, which PartsOf uses to sort an object's components by kind.
 */
#include "engine/ui/ui_parts.h"

#include <unordered_map>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {
std::unordered_map<const Component*, UIPart*>& Table() {
    static std::unordered_map<const Component*, UIPart*> table;
    return table;
}
}  // namespace

// The key is the address as a Component pointer, the form PartsOf looks up. The kind must match
// the real class, since the casts in PartsOf rely on it alone.
UIPart::UIPart(Kind kind) : kind_(kind) { Table()[this] = this; }
UIPart::~UIPart() { Table().erase(this); }

Parts PartsOf(const GameObject* o) {
    Parts p;
    if (!o) return p;
    const auto& table = Table();
    for (const auto& c : o->components()) {
        auto it = table.find(c.get());
        if (it == table.end() || c->isDestroying()) continue;
        UIPart* part = it->second;
        switch (part->uiKind()) {
            case UIPart::kRect:
                // For the rectangle, canvas and mask the first component wins.
                if (!p.rect) p.rect = static_cast<RectTransform*>(part);
                break;
            case UIPart::kCanvas:
                if (!p.canvas) p.canvas = static_cast<Canvas*>(part);
                break;
            case UIPart::kMask:
                if (!p.mask) p.mask = static_cast<RectMask2D*>(part);
                break;
            case UIPart::kGraphic:
                // Graphics past the first kMax (4) are left out, and so are groups.
                if (p.graphicCount < Parts::kMax) p.graphics[p.graphicCount++] = static_cast<Graphic*>(part);
                break;
            case UIPart::kGroup:
                if (p.groupCount < Parts::kMax) p.groups[p.groupCount++] = static_cast<CanvasGroup*>(part);
                break;
        }
    }
    return p;
}

}  // namespace engine::ui
