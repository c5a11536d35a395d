/*
 * Passes a sprite and its object's transform to WorldView, for drawing and for the culling box.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/reflect/registry.h"

namespace engine {

void SpriteRenderer::Draw(const WorldView& view) {
    if (!sprite) return;
    GameObject* o = gameObject();
    Vec3 s = o->lossyScale();
    // The shared material is used directly, because material() would copy an asset just for
    // drawing it.
    view.DrawSprite(*sprite, o->position().xy(), o->rotation(), {s.x, s.y}, color, sharedMaterial.get(), flipX, flipY);
}

bool SpriteRenderer::WorldBounds(Vec2& min, Vec2& max) const {
    if (!sprite) return false;
    GameObject* o = gameObject();
    // SpriteBounds ignores rotation, so a turned sprite could reach outside its box and be culled
    // while visible. Returning false keeps it drawn.
    if (o->rotation() != 0) return false;
    Vec3 s = o->lossyScale();
    WorldView::SpriteBounds(*sprite, o->position().xy(), {s.x, s.y}, min, max);
    return true;
}

MIMIC_REGISTER(SpriteRenderer) {
    type.base<Renderer>()
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .property("sprite", &SpriteRenderer::GetSprite, &SpriteRenderer::SetSprite);
}

}  // namespace engine
