#pragma once
// Fake height in the top-down world: a ground point (the root) moved by a ground velocity, a body
// raised above it by a vertical velocity under gravity, and a shadow that shrinks while rising; an
// event list fires at each landing. The debris dispenser throws a burst of such pieces and a mark.
#include <memory>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/reflect/event_list.h"

class FakeHeightObject : public engine::Component {
public:
    engine::EventList onGroundHitEvent;
    engine::Ref<engine::GameObject> trnsObject;
    engine::Ref<engine::GameObject> trnsBody;
    engine::Ref<engine::GameObject> trnsShadow;
    engine::Vec3 initShadowScale{1, 1, 1};
    float gravity = -10;
    engine::Vec2 groundVelocity{0, 0};
    float verticalVelocity = 0;
    float lastIntialVerticalVelocity = 0;
    bool isGrounded = false;
    bool running = true;

    void Initialize(engine::Vec2 groundVelocity, float verticalVelocity);
    void Stick();
    // A lower hop: the last take-off speed divided by the factor. A factor of 0 is refused.
    void Bounce(float divisionFactor);
    // A factor of 0 is refused.
    void SlowDownGroundVelocity(float divisionFactor);
    void Destroy(float timeToDestruction);
    void GroundHit();
    // False when its body or shadow is missing: it never moves.
    bool Usable() const { return _usable; }

    void Awake() override;
    void Update() override;

private:
    bool _usable = true;
};

class DebrisDispenser : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Template>> debrisParticle;
    std::shared_ptr<engine::Template> debrisMark;
    engine::Color debrisParticleColor{1, 1, 1, 1};
    engine::Color debrisMarkColor{1, 1, 1, 1};
    engine::Vec2 debrisGroundVelocityRange{0, 0};
    engine::Vec2 debrisVerticalVelocityRange{0, 0};
    engine::Vec2 debrisParticleSizeRange{1, 1};
    engine::Vec2 debrisMarkSizeRange{1, 1};
    engine::Vec2i debrisAmountRange{0, 0};
    engine::Vec2i rotation{0, 360};
    int debrisDispenseDegrees = 0;
    bool useKnockBackDir = false;
    engine::Vec2 moveDirection{0, 0};
    engine::Vec2 lastPosition{0, 0};
    engine::Vec2 debrisDirection{0, 0};

    void DispenseDebris();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
};
