/*
 * Moves the component's object towards the follow target in LateUpdate, closing a share of the gap
 * that depends on the frame time. A target other than the last one caught up with is jumped to
 * instead.
 */
#include "engine/render/virtual_camera.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/reflect/registry.h"

namespace engine {
namespace {
// Share of the remaining distance closed in dt when `seconds` closes 99 % of it.
float Catch(float seconds, float dt) {
    if (seconds <= 0) return 1;
    // Exponential decay, so the result does not depend on how the time is cut into frames. With
    // seconds 0.5, a dt of 0.5 closes 99 % and a dt of 1/60 about 14 %.
    return 1 - std::exp(-4.6051702f * dt / seconds);
}
}  // namespace

void VirtualCamera::SnapToTarget() {
    GameObject* t = follow.get();
    if (!t) return;
    gameObject()->setPosition(t->position() + offset);
    followed_ = follow;
}

void VirtualCamera::LateUpdate() {
    GameObject* t = follow.get();
    if (!t) return;
    if (!(followed_ == follow)) {
        SnapToTarget();
        return;
    }
    Vec3 want = t->position() + offset;
    Vec3 p = gameObject()->position();
    float dt = Time::deltaTime();
    p.x += (want.x - p.x) * Catch(damping.x, dt);
    p.y += (want.y - p.y) * Catch(damping.y, dt);
    // Depth is not damped.
    p.z = want.z;
    gameObject()->setPosition(p);
}

MIMIC_REGISTER(VirtualCamera) {
    type.field("follow", &VirtualCamera::follow)
        .field("damping", &VirtualCamera::damping)
        .field("offset", &VirtualCamera::offset)
        .method("SetFollow", &VirtualCamera::SetFollow)
        .method("SnapToTarget", &VirtualCamera::SnapToTarget);
}

}  // namespace engine
