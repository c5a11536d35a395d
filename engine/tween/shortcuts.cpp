/*
 * Builds tweens of object and interface properties by handing To a getter, a setter and the object
 * itself as the target. The getter is not called here but when the tween starts, so a tween placed
 * later in a sequence begins from whatever value it finds then. The lambdas hold plain pointers;
 * the target passed along is what lets a step notice a destroyed object before it calls them.
 */
#include "engine/tween/shortcuts.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine::tween {

Tween ScaleTo(GameObject* o, Vec3 end, float d) {
    return To([o] { return o->localScale(); }, [o](Vec3 v) { o->setLocalScale(v); }, end, d, o);
}
Tween ScaleTo(GameObject* o, float uniform, float d) { return ScaleTo(o, Vec3{uniform, uniform, uniform}, d); }
Tween ScaleXTo(GameObject* o, float end, float d) {
    return To([o] { return o->localScale().x; },
              [o](float v) {
                  // The whole vector is read again on every step and only x is replaced, so a
                  // ScaleYTo running on the same object keeps its own progress.
                  Vec3 s = o->localScale();
                  o->setLocalScale({v, s.y, s.z});
              },
              end, d, o);
}
Tween ScaleYTo(GameObject* o, float end, float d) {
    return To([o] { return o->localScale().y; },
              [o](float v) {
                  Vec3 s = o->localScale();
                  o->setLocalScale({s.x, v, s.z});
              },
              end, d, o);
}
Tween ScaleZTo(GameObject* o, float end, float d) {
    return To([o] { return o->localScale().z; },
              [o](float v) {
                  Vec3 s = o->localScale();
                  o->setLocalScale({s.x, s.y, v});
              },
              end, d, o);
}
Tween LocalMoveTo(GameObject* o, Vec3 end, float d) {
    return To([o] { return o->localPosition(); }, [o](Vec3 v) { o->setLocalPosition(v); }, end, d, o);
}
Tween LocalMoveXTo(GameObject* o, float end, float d) {
    return To([o] { return o->localPosition().x; },
              [o](float v) {
                  // Reading the current position each step leaves y and z to other movers, such as
                  // a LocalMoveYTo running at the same time.
                  Vec3 p = o->localPosition();
                  o->setLocalPosition({v, p.y, p.z});
              },
              end, d, o);
}
Tween LocalMoveYTo(GameObject* o, float end, float d) {
    return To([o] { return o->localPosition().y; },
              [o](float v) {
                  Vec3 p = o->localPosition();
                  o->setLocalPosition({p.x, v, p.z});
              },
              end, d, o);
}
Tween MoveTo(GameObject* o, Vec3 end, float d) {
    return To([o] { return o->position(); }, [o](Vec3 v) { o->setPosition(v); }, end, d, o);
}
// The angle is blended as a plain number, with no shortest-way logic: a start read as 350 with an
// end of 10 turns back through 340 degrees, not forward through 20.
Tween RotateTo(GameObject* o, float degrees, float d) {
    return To([o] { return o->localRotation(); }, [o](float v) { o->setLocalRotation(v); }, degrees, d, o);
}

Tween FadeTo(ui::Graphic* g, float alpha, float d) {
    return To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, d, g);
}
Tween ColorTo(ui::Graphic* g, Color end, float d) {
    return To([g] { return g->color; }, [g](Color c) { g->color = c; }, end, d, g);
}
Tween FadeTo(ui::CanvasGroup* g, float alpha, float d) {
    return To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, d, g);
}
Tween ValueTo(ui::Slider* s, float end, float d) {
    return To([s] { return s->value(); }, [s](float v) { s->setValue(v); }, end, d, s);
}
Tween FillAmountTo(ui::Image* i, float end, float d) {
    return To([i] { return i->fillAmount; }, [i](float v) { i->setFillAmount(v); }, end, d, i);
}
Tween AnchorPosTo(ui::RectTransform* r, Vec2 end, float d) {
    return To([r] { return r->anchoredPosition(); }, [r](Vec2 v) { r->setAnchoredPosition(v); }, end, d, r);
}
Tween SizeDeltaTo(ui::RectTransform* r, Vec2 end, float d) {
    return To([r] { return r->sizeDelta; }, [r](Vec2 v) { r->sizeDelta = v; }, end, d, r);
}

Tween ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color end, float d, Object* target) {
    return To(std::move(get), std::move(set), end, d, target);
}
Tween FadeTo(std::function<Color()> get, std::function<void(Color)> set, float alpha, float d, Object* target) {
    // Both lambdas need the getter, so the two functions sit behind shared pointers. Copies of the
    // lambdas then use one getter and one setter with one set of captured state.
    auto g = std::make_shared<std::function<Color()>>(std::move(get));
    auto s = std::make_shared<std::function<void(Color)>>(std::move(set));
    return To([g] { return (*g)().a; },
              [g, s](float a) {
                  // The current colour is fetched again each step, so changes made to red, green
                  // or blue during the fade survive it.
                  Color c = (*g)();
                  c.a = a;
                  (*s)(c);
              },
              alpha, d, target);
}

}  // namespace engine::tween
