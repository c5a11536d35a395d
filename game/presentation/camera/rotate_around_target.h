#pragma once
// Circles its object around a target (its parent when none is set), one physics step at a time.
#include "engine/core/component.h"

class RotateAroundTarget : public engine::Component {
public:
    float speed = 0;   // radians per second
    float radius = 0;
    engine::Ref<engine::GameObject> target;
    float angle = 0;   // radians, counter-clockwise from +x, kept within [0, 2π)
    engine::Vec3 curPos;

    void Start() override;
    void FixedUpdate() override;
};
