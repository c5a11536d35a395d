#include "game/framework/str_util.h"

#include "engine/core/scene.h"

namespace BaseTool {

std::string StrUtil::getUniqueName(const std::string& objectName) {
    std::string name = objectName;
    const std::string clone = "(Clone)";
    // One pass from left to right: a "(Clone)" joined up by a removal was not in the name.
    for (auto at = name.find(clone); at != std::string::npos; at = name.find(clone, at)) name.erase(at, clone.size());
    engine::Scene* scene = engine::World::ActiveScene();
    return (scene ? scene->name() : std::string()) + "-" + name;
}

}  // namespace BaseTool
