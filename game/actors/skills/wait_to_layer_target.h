#pragma once
// A wandering object that homes in on the first target it senses: it wanders inside
// `noiseRadius` from creation on, starts sensing `targetLayer` within `checkRadius` after `delay`,
// and once it holds a target moves toward it at `speed`. A destroyed target sets it wandering and
// sensing again from where it is.
#include "engine/core/component.h"
#include "engine/physics/layer_mask.h"
#include "engine/routine/routine.h"

class WaitToLayerTarget : public engine::Component {
public:
    float delay = 0;
    engine::LayerMask targetLayer;
    float checkRadius = 0;
    float speed = 1;
    float noiseRadius = 0;
    float noiseFrequnce = 0;
    engine::Vec2 _noisePos{0, 0};
    engine::Ref<engine::GameObject> _target;
    bool _working = false;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Routine StartWorking();
};
