#pragma once
// Carries the build progress of the level being loaded from the level's build chain to the level
// select, which lives in another scene.
#include "game/framework/singleton.h"

namespace LevelLoad {

class SceneHandler : public BaseTool::Singleton<SceneHandler> {
    friend class BaseTool::Singleton<SceneHandler>;

public:
    // 0 to 1: the share of the level's build steps done.
    float Progress = 0;

private:
    SceneHandler() = default;
};

}  // namespace LevelLoad
