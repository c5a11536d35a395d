#pragma once
// Moves its object (the camera's) after a follow target set at run time, with damping.
//   {"type": "VirtualCamera", "fields": {"follow": 7, "damping": [0.5, 0.5], "offset": [0, 0, -10]}}
// damping: seconds, per axis, in which most (99 %) of the distance to the target is closed;
// 0 sticks to the target. A newly set target is jumped to at once, so a hero placed across the
// map does not drag the camera over it.
#include "engine/core/component.h"

namespace engine {

class VirtualCamera : public Component {
public:
    Ref<GameObject> follow;
    Vec2 damping{0.5f, 0.5f};
    Vec3 offset{0, 0, -10};

    GameObject* Follow() const { return follow.get(); }
    void SetFollow(GameObject* target) { follow.reset(target); }
    // Puts the camera on its target now.
    void SnapToTarget();

    void LateUpdate() override;

private:
    Ref<GameObject> followed_;  // the target the camera last caught up with
};

}  // namespace engine
