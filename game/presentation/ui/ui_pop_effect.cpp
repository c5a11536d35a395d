#include "game/presentation/ui/ui_pop_effect.h"

#include "engine/reflect/registry.h"
#include "engine/tween/shortcuts.h"
#include "game/presentation/ui/ui_open_sound.h"

namespace tw = engine::tween;
using engine::Vec3;

void UIPopEffect::Awake() {
    initScale = gameObject()->localScale();
    if (initScale == Vec3{0, 0, 0}) initScale = {1, 1, 1};
}

void UIPopEffect::OnEnable() {
    if (onEnableDo) open();
}

void UIPopEffect::open() {
    engine::GameObject* o = gameObject();
    if (hasAudio) UIOpenSound::Play();
    o->setLocalScale({0, 0, initScale.z});
    o->SetActive(true);
    // A close still running (or the open made by the activation just now) stops here, so its
    // end cannot switch the object off again. Only this effect's own tween: other tweens on the
    // object (a bubble's move, say) go on.
    _tween.Kill();
    Vec3 over = initScale + Vec3{overSize, overSize, overSize};
    auto s = tw::NewSequence();
    s.Append(tw::ScaleTo(o, over, seconds)).Append(tw::ScaleTo(o, initScale, seconds));
    s.SetTarget(o).SetClock(tw::Clock::Real);
    _tween = s;
}

void UIPopEffect::close() {
    engine::GameObject* o = gameObject();
    _tween.Kill();
    engine::Ref<engine::GameObject> self(o);
    _tween = tw::ScaleTo(o, Vec3{0, 0, 0}, seconds).SetClock(tw::Clock::Real).OnComplete([self] {
        if (engine::GameObject* g = self.get()) g->SetActive(false);
    });
}

void UIPopEffect::smartOpenClose() {
    if (gameObject()->activeSelf())
        close();
    else
        open();
}

MIMIC_REGISTER(UIPopEffect) {
    type.field("seconds", &UIPopEffect::seconds)
        .field("onEnableDo", &UIPopEffect::onEnableDo)
        .field("overSize", &UIPopEffect::overSize)
        .field("hasAudio", &UIPopEffect::hasAudio)
        .method("open", &UIPopEffect::open)
        .method("close", &UIPopEffect::close)
        .method("smartOpenClose", &UIPopEffect::smartOpenClose);
}
