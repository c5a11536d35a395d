/*
 * Writes a two-page scene as JSON, loads it by name, presses its button from code and checks which
 * page is active afterwards.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// An event entry without a component type calls the target object itself: a button that swaps
// two pages.
class ObjectEventEntry : public testing_support::WorldTest {};

TEST_F(ObjectEventEntry, EventEntryWithoutTypeSwitchesItsTargetObject) {
    WriteData("scenes.json", R"({"scenes": ["Pages"]})");
    // The button refers to object 3, which is listed after it, so targets can't be resolved in
    // reading order alone.
    WriteData("scenes/Pages.json", R"({"objects": [
        {"id": 1, "name": "Menu", "children": [
            {"id": 2, "name": "Go", "components": [{"type": "Button", "fields": {"onClick": [
                {"target": 1, "method": "SetActive", "arg": false}, {"target": 3, "method": "SetActive", "arg": true}]}}]}]},
        {"id": 3, "name": "Page", "active": false}]})");
    LogCapture log;
    ASSERT_NE(SceneManager::LoadSceneNow("Pages"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    GameObject* menu = GameObject::FindByName("Menu");
    ASSERT_NE(menu, nullptr);
    menu->Find("Go")->GetComponent<ui::Button>()->Press();
    EXPECT_FALSE(menu->activeSelf());
    // Taken from the list of roots, where Page is second after Menu, because a search by name sees
    // active objects only.
    EXPECT_TRUE(World::ActiveScene()->GetRootGameObjects()[1]->activeSelf());
}

}  // namespace
