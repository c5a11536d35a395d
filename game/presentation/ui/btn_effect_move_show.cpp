/*
 * Plays a staggered show or hide over the object's children. Init records each child's home
 * position and colour in buttons, and both actions later aim at those records. Each action builds
 * two sequences that run side by side, one of fades and one of moves, and keeps them in _fades and
 * _moves so that the next action can stop them.
 */
#include "game/presentation/ui/btn_effect_move_show.h"

#include "engine/reflect/registry.h"
#include "engine/tween/shortcuts.h"

namespace tw = engine::tween;
using engine::GameObject;

namespace {
// Null for a child without a RectTransform or one already destroyed; such a child is not moved,
// though its image may still fade.
GameObject* ObjectOf(const BtnEffectMoveShow::ChildEntry& e) {
    engine::ui::RectTransform* t = e.transform.get();
    return t ? t->gameObject() : nullptr;
}
}  // namespace

// Takes the current positions and alphas as home, so it must run while the children rest there.
// After resetPos with an offset of 100, a second Init would record 100 as home and 0 as the alpha.
void BtnEffectMoveShow::Init() {
    buttons.clear();
    for (auto& child : gameObject()->children()) {
        ChildEntry e;
        e.transform.reset(child->GetComponent<engine::ui::RectTransform>());
        e.image.reset(child->GetComponent<engine::ui::Image>());
        e.initPos = child->localPosition();
        if (engine::ui::Image* i = e.image.get()) e.color = i->color;
        buttons.push_back(e);
    }
    resetPos();
}

void BtnEffectMoveShow::resetPos() {
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        if (GameObject* o = ObjectOf(*it)) o->setLocalPosition(it->initPos + startOffset);
        if (engine::ui::Image* i = it->image.get()) i->color.a = 0;
    }
}

void BtnEffectMoveShow::StopRunning() {
    _fades.Kill();
    _moves.Kill();
}

void BtnEffectMoveShow::showAction() {
    gameObject()->SetActive(true);
    // Stopping comes after the activation, so a show that OnEnable starts meanwhile is replaced
    // too. The children are not reset here: a show that interrupts a hide starts from wherever
    // they are.
    StopRunning();
    auto fades = tw::NewSequence();
    auto moves = tw::NewSequence();
    // Each Append waits for the one before it. With three children and moveSeconds of 1, the last
    // moves in second 0 to 1, the middle one in 1 to 2 and the first in 2 to 3.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        if (engine::ui::Image* i = it->image.get()) fades.Append(tw::FadeTo(i, it->color.a, fadeSeconds));
        if (GameObject* o = ObjectOf(*it)) moves.Append(tw::LocalMoveTo(o, it->initPos, moveSeconds));
    }
    fades.SetClock(tw::Clock::Real);
    moves.SetClock(tw::Clock::Real);
    _fades = fades;
    _moves = moves;
}

void BtnEffectMoveShow::hideAction() {
    StopRunning();
    auto fades = tw::NewSequence();
    auto moves = tw::NewSequence();
    // With home at 0 and a startOffset of 100, a child leaves to -100, and the reset afterwards
    // puts it at 100 for the next show.
    engine::Vec3 away{-startOffset.x, -startOffset.y, -startOffset.z};
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        if (engine::ui::Image* i = it->image.get()) fades.Append(tw::FadeTo(i, 0, fadeSeconds));
        if (GameObject* o = ObjectOf(*it)) moves.Append(tw::LocalMoveTo(o, it->initPos + away, moveSeconds));
    }
    fades.SetClock(tw::Clock::Real);
    engine::Ref<BtnEffectMoveShow> self(this);
    moves.SetClock(tw::Clock::Real).OnComplete([self] {
        if (BtnEffectMoveShow* b = self.get()) b->hideActionPost();
    });
    _fades = fades;
    _moves = moves;
}

void BtnEffectMoveShow::hideActionPost() {
    resetPos();
    gameObject()->SetActive(false);
}

void BtnEffectMoveShow::OnEnable() {
    if (autoRunShowHide) showAction();
}

void BtnEffectMoveShow::OnDisable() {
    if (autoRunShowHide) hideAction();
}

MIMIC_REGISTER(BtnEffectMoveShow) {
    type.field("startOffset", &BtnEffectMoveShow::startOffset)
        .field("moveSeconds", &BtnEffectMoveShow::moveSeconds)
        .field("fadeSeconds", &BtnEffectMoveShow::fadeSeconds)
        .field("autoRunShowHide", &BtnEffectMoveShow::autoRunShowHide)
        .method("showAction", &BtnEffectMoveShow::showAction)
        .method("hideAction", &BtnEffectMoveShow::hideAction)
        .method("open", &BtnEffectMoveShow::open)
        .method("close", &BtnEffectMoveShow::close);
}
