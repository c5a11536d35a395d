#pragma once
// Copies another sprite renderer's sprite into its own: once at the end of its first frame, then
// every frame while `always`.
#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"

class BindSprite : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> target;
    bool always = false;
    engine::Ref<engine::SpriteRenderer> _sr;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Copy();
    bool _copied = false;
};
