/*
 * Compares the active scene's name with a list and switches its own object on the first match.
 * Start hides first, so without a match the object stays off.
 */
#include "game/presentation/ui/ui_show_hide_by_scene.h"

#include "engine/core/scene.h"
#include "engine/reflect/registry.h"

void UIShowHideByScene::Start() {
    gameObject()->SetActive(false);
    Show();
}

void UIShowHideByScene::Show() {
    if (showSceneNames.empty()) return;
    engine::Scene* scene = engine::World::ActiveScene();
    const std::string active = scene ? scene->name() : std::string();
    for (const std::string& name : showSceneNames) {
        // With contentName, "Town" matches "Town_2"; an empty listed name is contained in every
        // scene name.
        const bool match = contentName ? active.find(name) != std::string::npos : active == name;
        if (!match) continue;
        gameObject()->SetActive(isShow);
        return;
    }
}

MIMIC_REGISTER(UIShowHideByScene) {
    type.field("showSceneNames", &UIShowHideByScene::showSceneNames)
        .field("contentName", &UIShowHideByScene::contentName)
        .field("isShow", &UIShowHideByScene::isShow)
        .method("Show", &UIShowHideByScene::Show);
}
