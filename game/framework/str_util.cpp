#include "game/framework/str_util.h"

#include "engine/core/scene.h"

namespace BaseTool {

std::string StrUtil::getUniqueName(const std::string& objectName) {
    std::string name = objectName;
    const std::string clone = "(Clone)";
    for (auto at = name.find(clone); at != std::string::npos; at = name.find(clone)) name.erase(at, clone.size());
    engine::Scene* scene = engine::World::ActiveScene();
    return (scene ? scene->name() : std::string()) + "-" + name;
}

}  // namespace BaseTool
