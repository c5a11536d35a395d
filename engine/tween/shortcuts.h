#pragma once
// Ready-made tweens of object transforms and interface values. Each is tied to its target: it
// stops when the target is destroyed and Kill(target) finds it. Transform tweens target the game
// object, interface tweens the component.
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace engine::ui {
class Graphic;
class Image;
class CanvasGroup;
class Slider;
class RectTransform;
}  // namespace engine::ui

namespace engine::tween {

Tween ScaleTo(GameObject* o, Vec3 end, float duration);
Tween ScaleTo(GameObject* o, float uniform, float duration);
Tween ScaleXTo(GameObject* o, float end, float duration);
Tween ScaleYTo(GameObject* o, float end, float duration);
Tween ScaleZTo(GameObject* o, float end, float duration);
Tween LocalMoveTo(GameObject* o, Vec3 end, float duration);
Tween LocalMoveXTo(GameObject* o, float end, float duration);
Tween LocalMoveYTo(GameObject* o, float end, float duration);
Tween MoveTo(GameObject* o, Vec3 end, float duration);
Tween RotateTo(GameObject* o, float degrees, float duration);

// Interface: the graphic's colour alpha or whole colour, a group's alpha, a slider's value (its
// change event fires as the value moves), an image's fill, a rectangle's position and size.
Tween FadeTo(ui::Graphic* g, float alpha, float duration);
Tween ColorTo(ui::Graphic* g, Color end, float duration);
Tween FadeTo(ui::CanvasGroup* g, float alpha, float duration);
Tween ValueTo(ui::Slider* s, float end, float duration);
Tween FillAmountTo(ui::Image* i, float end, float duration);
Tween AnchorPosTo(ui::RectTransform* r, Vec2 end, float duration);
Tween SizeDeltaTo(ui::RectTransform* r, Vec2 end, float duration);

// Any colour with a getter and a setter (a sprite renderer's tint, say): the whole colour or its
// alpha only.
Tween ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration, Object* target);
Tween FadeTo(std::function<Color()> get, std::function<void(Color)> set, float alpha, float duration, Object* target);

}  // namespace engine::tween
