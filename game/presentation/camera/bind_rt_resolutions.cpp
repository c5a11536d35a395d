/*
 * Awake does all the work in one pass: it settles which component is the image and which is the
 * rectangle, reads the texture out of the image by reflection, and writes the texture's size to
 * the rectangle. References that are already set are kept; the object is searched only for empty
 * ones. Nothing here follows a later change of texture or size.
 */
#include "game/presentation/camera/bind_rt_resolutions.h"

#include "engine/reflect/registry.h"
#include "engine/render/render_texture.h"
#include "engine/ui/rect_transform.h"

namespace {
// The first component of the object whose type has the property.
engine::Component* WithProperty(engine::GameObject* o, const std::string& property) {
    for (auto& c : o->components()) {
        // A component may have no type record; it is passed over and the search goes on.
        const engine::TypeInfo* t = engine::TypeOf(c.get());
        if (t && t->FindProperty(property)) return c.get();
    }
    return nullptr;
}

std::shared_ptr<engine::Texture> TextureOf(engine::Component* image) {
    const engine::TypeInfo* t = engine::TypeOf(image);
    const engine::PropertyInfo* p = t ? t->FindProperty("texture") : nullptr;
    if (!p) return nullptr;
    engine::Arg a = p->get(image);
    if (a.kind != engine::ArgKind::Asset) return nullptr;
    // The static cast checks nothing itself, so the recorded asset type must match exactly first.
    if (a.assetType == std::type_index(typeid(engine::Texture))) return std::static_pointer_cast<engine::Texture>(a.asset);
    if (a.assetType == std::type_index(typeid(engine::RenderTexture)))
        return std::static_pointer_cast<engine::RenderTexture>(a.asset);
    return nullptr;
}
}  // namespace

void BindRTResolutions::Awake() {
    if (!_rawImage) _rawImage = WithProperty(gameObject(), "texture");
    if (!_rectTransform) {
        if (engine::Component* own = GetComponent<engine::ui::RectTransform>()) _rectTransform = own;
        else _rectTransform = WithProperty(gameObject(), "width");
    }
    if (engine::Component* image = _rawImage.get()) _render = TextureOf(image);
    engine::Component* rect = _rectTransform.get();
    if (!rect || !_render) return;
    const engine::Vec2 size{static_cast<float>(_render->width()), static_cast<float>(_render->height())};
    if (auto* layout = dynamic_cast<engine::ui::RectTransform*>(rect)) {
        // The toolkit's rectangle has no size of its own: its size is the anchor span plus
        // sizeDelta, so sizeDelta takes the difference and the anchors stay.
        engine::Rect now = layout->rect();
        // A stretched rectangle now 800 by 600 with a 320 by 180 texture gets (-480, -420) added
        // to sizeDelta, whatever that held before.
        layout->sizeDelta += size - engine::Vec2{now.width, now.height};
        return;
    }
    engine::SetPropertyByName(rect, "width", engine::Arg::Float(size.x));
    engine::SetPropertyByName(rect, "height", engine::Arg::Float(size.y));
}

MIMIC_REGISTER(BindRTResolutions) {
    type.field("_rectTransform", &BindRTResolutions::_rectTransform).field("_rawImage", &BindRTResolutions::_rawImage);
}
