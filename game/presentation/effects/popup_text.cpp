/*
 * Runs the life of one floating number. Awake finds the label that Setup later writes into, so
 * Setup has an effect only after Awake. Start launches two independent tweens, one on the object's
 * scale and one on the label's alpha, while Update moves the object each frame. The end of the
 * fade destroys the object, so fadeDuration is its lifetime, whatever the scale tweens are still
 * doing.
 */
#include "game/presentation/effects/popup_text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/lifecycle.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/tween/shortcuts.h"

namespace tw = engine::tween;
using engine::Vec3;

namespace {
// A text mesh's font size in points, drawn at this many world units per line per point: the
// template's own label keeps its size; a critical hit's 48 points are 0.375 units per line.
constexpr float kUnitsPerPoint = 1.0f / 128.0f;
constexpr int kCriticalFontSize = 48;
}  // namespace

void PopupText::Awake() {
    engine::ui::WorldText* label = GetComponent<engine::ui::WorldText>();
    if (!label) label = GetComponentInChildren<engine::ui::WorldText>(true);
    _textMesh = label;
    if (!label) return;
    if (!sortingLayerName.empty()) label->setSortingLayerName(sortingLayerName);
    label->sortingOrder = sortingOrder;
}

// Normal leaves colour and size alone, and RecoverHP changes only the colour, so whatever a case
// does not set stays as the label had it. Without a label the call does nothing.
void PopupText::Setup(int value, PopupTextType type) {
    engine::ui::WorldText* label = _textMesh.get();
    if (!label) return;
    label->text = std::to_string(value);
    switch (type) {
        case PopupTextType::CriticalHit:
            label->color = engine::Color{1, 0, 0, 1};
            label->size = kCriticalFontSize * kUnitsPerPoint;
            break;
        case PopupTextType::RecoverHP:
            label->color = engine::Color{0, 1, 0, 1};
            break;
        case PopupTextType::Normal:
            break;
    }
}

void PopupText::Start() {
    engine::GameObject* self = gameObject();
    const float shrinkSeconds = scaleDuration;
    engine::Ref<engine::GameObject> ref(self);
    // The shrink to 0.1 is chained to the end of the growth. With the default 1 s for both growth
    // and fade, the object is destroyed about when the shrink would begin; a longer fadeDuration
    // makes it visible.
    tw::ScaleTo(self, scaleAmout, scaleDuration).OnComplete([ref, shrinkSeconds] {
        if (engine::GameObject* o = ref.get()) tw::ScaleTo(o, 0.1f, shrinkSeconds);
    });
    engine::ui::WorldText* label = _textMesh.get();
    if (!label) {
        // With no label there is no fade to end the object, so a timed destroy gives it the same
        // lifetime.
        engine::Destroy(self, fadeDuration);
        return;
    }
    engine::Ref<engine::ui::WorldText> text(label);
    auto get = [text] { return text ? text->color : engine::Color::Clear(); };
    auto set = [text](engine::Color c) {
        if (engine::ui::WorldText* t = text.get()) t->color = c;
    };
    tw::FadeTo(get, set, 0, fadeDuration, label).OnComplete([ref] {
        if (engine::GameObject* o = ref.get()) engine::Destroy(o);
    });
}

void PopupText::Update() {
    const float dt = engine::Time::deltaTime();
    // Both parts shrink only while y is above 0, so what is left of x then stays. An offset of {3,
    // 1} at speed 8 reaches {2, 0} after 0.125 s and from there drifts purely sideways.
    if (moveAmout.y > 0) {
        moveAmout.x -= moveMinusSpeed * dt;
        moveAmout.y -= moveMinusSpeed * dt;
    }
    moveAmout.x = std::max(moveAmout.x, 0.0f);
    moveAmout.y = std::max(moveAmout.y, 0.0f);
    engine::GameObject* self = gameObject();
    const Vec3 position = self->position();
    _moveEnd = Vec3{position.x + moveAmout.x, position.y + moveAmout.y, position.z};
    const Vec3 toEnd = _moveEnd - position;
    const float distance = std::sqrt(toEnd.x * toEnd.x + toEnd.y * toEnd.y + toEnd.z * toEnd.z);
    const float step = moveDuration * dt;
    // A zero offset would divide by zero below, and a stopped clock gives a step of 0; neither
    // moves the object.
    if (distance <= 0 || step <= 0) return;
    self->setPosition(distance <= step ? _moveEnd : position + toEnd * (step / distance));
}

MIMIC_REGISTER(PopupText) {
    type.field("sortingLayerName", &PopupText::sortingLayerName)
        .field("sortingOrder", &PopupText::sortingOrder)
        .field("moveDuration", &PopupText::moveDuration)
        .field("moveAmout", &PopupText::moveAmout)
        .field("moveMinusSpeed", &PopupText::moveMinusSpeed)
        .field("fadeDuration", &PopupText::fadeDuration)
        .field("scaleAmout", &PopupText::scaleAmout)
        .field("scaleDuration", &PopupText::scaleDuration);
}
