#include "game/presentation/ui/ui_scale_effect.h"

#include "engine/reflect/registry.h"
#include "engine/tween/shortcuts.h"

namespace tw = engine::tween;

void UIScaleEffect::Awake() { RecordInitScale(); }

// An object that starts switched off wakes only when first switched on, which an open does after
// it has squashed the scale: the scale is recorded before the first open too, and only once.
void UIScaleEffect::RecordInitScale() {
    if (_initScaleRecorded) return;
    initScale = gameObject()->localScale();
    _initScaleRecorded = true;
}

void UIScaleEffect::OnEnable() {
    if (onEnableDo) open();
}

void UIScaleEffect::open() {
    RecordInitScale();
    engine::GameObject* o = gameObject();
    o->setLocalScale({0, 0, initScale.z});
    o->SetActive(true);
    _tween.Kill();
    auto s = tw::NewSequence();
    s.Append(tw::ScaleXTo(o, initScale.x, seconds))
        .Insert(seconds / 10, tw::ScaleYTo(o, initScale.y / 5, seconds / 10))
        .Append(tw::ScaleYTo(o, initScale.y, seconds));
    s.SetTarget(o).SetClock(tw::Clock::Real);
    _tween = s;
}

void UIScaleEffect::close() {
    engine::GameObject* o = gameObject();
    _tween.Kill();
    engine::Ref<engine::GameObject> self(o);
    _tween = tw::ScaleXTo(o, 0, seconds).SetClock(tw::Clock::Real).OnComplete([self] {
        if (engine::GameObject* g = self.get()) g->SetActive(false);
    });
}

MIMIC_REGISTER(UIScaleEffect) {
    type.field("seconds", &UIScaleEffect::seconds)
        .field("onEnableDo", &UIScaleEffect::onEnableDo)
        .method("open", &UIScaleEffect::open)
        .method("close", &UIScaleEffect::close);
}
