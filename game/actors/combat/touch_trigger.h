#pragma once
// Contact triggers: a 2D trigger area that reports entering and leaving colliders of chosen layers
// through two event lists, and two variants that repeat the report while a collider stays inside
// (one clock per collider, or one pass for all colliders every interval).
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/reflect/event_list.h"
#include "engine/routine/routine.h"

class TouchTrigger : public engine::Component {
public:
    engine::LayerMask targetLayer;
    engine::Event<engine::Collider2D*> OnDetectedCollider2D;
    engine::Event<engine::Collider2D*> OnExitCollider2D;

    // The collider and its object exist and the object's layer is in targetLayer.
    bool PassesLayer(const engine::Collider2D* collider) const;

    void OnTriggerEnter2D(engine::Collider2D* collider) override;
    void OnTriggerExit2D(engine::Collider2D* collider) override;

protected:
    void Send(engine::Collider2D* collider) { OnDetectedCollider2D.Invoke(collider); }
    void SendExit(engine::Collider2D* collider) { OnExitCollider2D.Invoke(collider); }
};

namespace Interactor {

// Reports a collider at its first stay report, then at the first stay report more than
// _intervalTime seconds of game time after its previous report. Leaving forgets it.
class StayTrigger : public TouchTrigger {
public:
    float _intervalTime = 1.0f;
    // Per collider inside: the game-clock time of its last report (in order of arrival).
    std::vector<std::pair<engine::Ref<engine::Collider2D>, float>> _targetsDic;

    void Awake() override { Init(); }
    void OnTriggerEnter2D(engine::Collider2D*) override {}
    void OnTriggerStay2D(engine::Collider2D* collider) override;
    void OnTriggerExit2D(engine::Collider2D* collider) override;

protected:
    virtual void Init();
    virtual void IntervalTrigger(engine::Collider2D* collider);
    std::pair<engine::Ref<engine::Collider2D>, float>* Find(const engine::Collider2D* collider);
    void Forget(const engine::Collider2D* collider);
};

// Marks colliders present on their stay reports; a repeating pass, started at creation, reports
// every collider present, then waits _intervalTime seconds of game time. Switching the object off
// ends the pass with the object's routines; it starts again when the object is back on.
class StaySyncTrigger : public StayTrigger {
public:
    static constexpr float CanTrigger = 1.0f;

    void OnEnable() override;
    void OnTriggerExit2D(engine::Collider2D* collider) override;
    void MultiTrigger();

protected:
    void Init() override;
    void IntervalTrigger(engine::Collider2D* collider) override;

private:
    void StartPass();
    engine::Routine ConstantTrigger();
    engine::RoutineHandle _pass;
};

}  // namespace Interactor
