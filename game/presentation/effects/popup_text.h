#pragma once
// A floating damage number beside a world text label: it drifts up and to the side, grows and fades
// out on the game clock, and destroys itself when the fade ends.
#include <string>

#include "engine/core/component.h"
#include "engine/reflect/enum_json.h"
#include "engine/ui/world_text.h"

enum class PopupTextType { Normal = 0, CriticalHit = 1, RecoverHP = 2 };
MIMIC_ENUM_NAMES(PopupTextType, {PopupTextType::Normal, "Normal"}, {PopupTextType::CriticalHit, "CriticalHit"},
                 {PopupTextType::RecoverHP, "RecoverHP"})

class PopupText : public engine::Component {
public:
    std::string sortingLayerName;
    int sortingOrder = 0;
    // The largest distance moved per second.
    float moveDuration = 1.0f;
    // The current drift offset; shrinks while the number lives.
    engine::Vec2 moveAmout{1, 1};
    float moveMinusSpeed = 8.0f;
    float fadeDuration = 1.0f;
    float scaleAmout = 2.0f;
    float scaleDuration = 1.0f;
    engine::Ref<engine::ui::WorldText> _textMesh;
    engine::Vec3 _moveEnd;

    // The label shows the value; a critical hit is red at size 48, a heal green.
    void Setup(int value, PopupTextType type);

    void Awake() override;
    void Start() override;
    void Update() override;
};
