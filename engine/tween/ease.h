/*
 * Names the easing curves and declares the function that maps linear progress through one of them.
 * Each tween core stores an Ease, and value tweens pass it to Evaluate with their progress on
 * every step that writes a value.
 */
#pragma once
// Easing curves: progress 0..1 in, eased progress out (OutBack overshoots past 1 and returns).
#include "engine/reflect/enum_json.h"

namespace engine::tween {

enum class Ease {
    Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack, InBounce, OutBounce, InOutBounce, InElastic, OutElastic, InExpo, OutExpo
};
// Pairs each enumerator with its own spelling as text, so a new curve needs an entry here as well
// as in the enum.
MIMIC_ENUM_NAMES(Ease, {Ease::Linear, "Linear"}, {Ease::InSine, "InSine"}, {Ease::OutSine, "OutSine"},
                 {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"}, {Ease::OutQuad, "OutQuad"},
                 {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"},
                 {Ease::InOutCubic, "InOutCubic"}, {Ease::InBack, "InBack"}, {Ease::OutBack, "OutBack"},
                 {Ease::InOutBack, "InOutBack"}, {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"},
                 {Ease::InOutBounce, "InOutBounce"}, {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"},
                 {Ease::InExpo, "InExpo"}, {Ease::OutExpo, "OutExpo"})

float Evaluate(Ease ease, float t);

}  // namespace engine::tween
