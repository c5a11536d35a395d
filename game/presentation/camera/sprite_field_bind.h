#pragma once
// Copies a sprite renderer's sprite into the property named "sprite" of any component (an
// interface image, say): once at the end of its first frame, then each physics step while
// `always`. A component without such a property is never written.
#include "engine/core/component.h"
#include "engine/reflect/registry.h"
#include "engine/render/sprite_renderer.h"

class SpriteFieldBind : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> bindTarget;
    engine::Ref<engine::Component> spriteComponent;
    bool always = false;
    const engine::PropertyInfo* _spriteProperty = nullptr;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void Copy();
    bool _copied = false;
};
