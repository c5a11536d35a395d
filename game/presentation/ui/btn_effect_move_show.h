#pragma once
// Slides and fades in the object's direct children one after another (the last child first):
// each starts `startOffset` away and transparent, moves home over moveSeconds and fades to its
// own alpha over fadeSeconds. Hiding sends them off the opposite way, then resets and switches
// the object off. Real clock; a new show or hide first stops the running one.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/presentation/ui/ui_effect.h"

class BtnEffectMoveShow : public engine::Component, public UIEffect {
public:
    struct ChildEntry {
        engine::Ref<engine::ui::RectTransform> transform;
        engine::Ref<engine::ui::Image> image;
        engine::Vec3 initPos;
        engine::Color color;
    };

    engine::Vec3 startOffset;
    float moveSeconds = 1;
    float fadeSeconds = 1;
    bool autoRunShowHide = false;
    std::vector<ChildEntry> buttons;

    void open() override { showAction(); }
    void close() override { hideAction(); }
    void Init();
    void resetPos();
    void showAction();
    void hideAction();
    void hideActionPost();

    void Awake() override { Init(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    // Stops this effect's own running show or hide (no other tween of the children).
    void StopRunning();
    engine::tween::Tween _fades, _moves;
};
