/*
 * Builds two bars and animates their height. Show and Hide first switch the target objects and
 * then call Move, which replaces any running BarRoutine with a new one. The top bar's height is
 * the state the routines share: each starts from it, and both bars are given the same value.
 */
#include "game/presentation/ui/cinematic_bars.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/ui/image.h"
#include "game/presentation/ui/ui_show_hide_by_scene.h"

using engine::GameObject;
using engine::Vec2;

namespace {
// A target with a scene rule follows it; any other is switched on.
void ShowTarget(GameObject* o) {
    if (auto* rule = o->GetComponent<UIShowHideByScene>())
        rule->Show();
    else
        o->SetActive(true);
}
}  // namespace

void CinematicBars::Awake() {
    SingletonMono::Awake();
    _topBar = MakeBar("TopBar", Vec2{1, 1});
    _bottomBar = MakeBar("BottomBar", Vec2{0, 0});
    // Growth speed in units per second: 200 over 1 s gives 200. It is worked out only here, so a
    // duration changed later does not alter the speed.
    _amount = duration > 0 ? height / duration : 0;
}

// anchorY holds the lower and upper vertical anchors: {1, 1} pins the bar to the top edge, {0, 0}
// to the bottom. The horizontal anchors 0 and 1 stretch it, so a sizeDelta.x of 0 means full
// width. The pivot is the bar's centre, so it extends equally to both sides of the edge.
engine::ui::RectTransform* CinematicBars::MakeBar(const char* name, Vec2 anchorY) {
    GameObject* bar = engine::World::CreateGameObject(name, nullptr);
    bar->setLayer(gameObject()->layer());
    auto* rect = bar->AddComponent<engine::ui::RectTransform>();
    rect->anchorMin = Vec2{0, anchorY.x};
    rect->anchorMax = Vec2{1, anchorY.y};
    rect->pivot = Vec2{0.5f, 0.5f};
    rect->sizeDelta = Vec2{0, 0};
    bar->AddComponent<engine::ui::Image>()->color = engine::Color{0, 0, 0, 1};
    bar->SetParent(gameObject(), false);
    rect->setAnchoredPosition(Vec2{0, 0});
    return rect;
}

void CinematicBars::SetBarHeight(float h) {
    for (auto* bar : {_topBar.get(), _bottomBar.get()})
        if (bar) bar->sizeDelta = Vec2{bar->sizeDelta.x, h};
}

void CinematicBars::Show() {
    if (_isAction && _growing) return;
    for (auto& target : hideTargets)
        if (GameObject* o = target.get()) o->SetActive(false);
    for (auto& target : showTargets)
        if (GameObject* o = target.get()) ShowTarget(o);
    Move(true);
}

void CinematicBars::Hide() {
    for (auto& target : showTargets)
        if (GameObject* o = target.get()) o->SetActive(false);
    for (auto& target : hideTargets)
        if (GameObject* o = target.get()) ShowTarget(o);
    Move(false);
}

engine::RoutineHandle CinematicBars::Move(bool toShown) {
    // A grow or shrink still running is cut off; the new one starts from the current size.
    StopAllRoutines();
    // A routine that was cut off cannot clear the flag itself. StopAllRoutines also ends every
    // other routine on this component, so one added here would be stopped by each Show or Hide.
    _isAction = false;
    return StartRoutine(BarRoutine(toShown));
}

engine::Routine CinematicBars::BarRoutine(bool toShown) {
    _isAction = true;
    _growing = toShown;
    // _amount is 0 in this case, and the loop below would never reach its end.
    if (duration <= 0) {
        SetBarHeight(toShown ? height : 0);
        _isAction = false;
        co_return;
    }
    // Starting from the present size shortens an interrupted run: at 200 units per second, a Hide
    // from 120 takes about 0.6 s.
    float size = _topBar ? _topBar->sizeDelta.y : 0;
    while (toShown ? size < height : size > 0) {
        const float next = size + (toShown ? _amount : -_amount) * engine::Time::deltaTime();
        SetBarHeight(next);
        // Without a top bar the size is carried in the variable alone, so the loop still finishes.
        size = _topBar ? _topBar->sizeDelta.y : next;
        co_await engine::NextFrame{};
    }
    _isAction = false;
}

MIMIC_REGISTER(CinematicBars) {
    type.field("hideTargets", &CinematicBars::hideTargets)
        .field("showTargets", &CinematicBars::showTargets)
        .field("height", &CinematicBars::height)
        .field("duration", &CinematicBars::duration)
        .method("Show", &CinematicBars::Show)
        .method("Hide", &CinematicBars::Hide);
}
