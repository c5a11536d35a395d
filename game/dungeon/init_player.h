#pragma once
// The spawn-point holder: creates the hero at the child spawn point named by the save record's
// spawn-point name (else the first), and has the follow camera track it.
#include <memory>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/render/virtual_camera.h"
#include "engine/routine/routine.h"

class InitPlayer : public engine::Component {
public:
    std::shared_ptr<engine::Template> playerPrefab;
    bool cameraFollowPlayer = true;
    engine::Ref<engine::VirtualCamera> cm;
    std::vector<engine::Ref<engine::GameObject>> _transforms;

    // Where the hero appears for a stored spawn-point name.
    engine::Vec3 SpawnPosition(const std::string& toPosName) const;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Spawn();
};
