#pragma once
// A scene with a "Canvas" and panel templates written for the test, with a fresh panel manager.
#include <string>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game/framework/Localization/language_manager.h"
#include "game/presentation/ui/ui_manager.h"
#include "support/world_fixture.h"

namespace testing_support {

class PanelTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UIManager::ResetForTests();
        LanguageManager::ResetForTests();
        canvas_ = engine::World::CreateGameObject("Canvas");
        canvas_->AddComponent<engine::ui::Canvas>();
    }
    void TearDown() override {
        UIManager::ResetForTests();
        LanguageManager::ResetForTests();
        WorldTest::TearDown();
    }
    // A panel template named after its type; `extra` adds components to the root (JSON list
    // items), `children` child nodes.
    void Panel(const std::string& name, const std::string& fields = "", const std::string& extra = "",
               const std::string& children = "", const std::string& component = "UIBase") {
        WriteData("templates/" + name + ".json",
                  R"({"labels": ["UIPanel"], "root": {"name": ")" + name + R"(", "id": 1, "components": [
                      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                      {"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}},
                      {"type": ")" + component + R"(", "id": 2, "fields": {)" + fields + R"(}})" +
                      (extra.empty() ? "" : ", " + extra) + R"(], "children": [)" + children + R"(]}})");
    }
    UIManager& M() { return UIManager::instance(); }
    std::string TopName() {
        UIBase* top = M().getTopUI();
        return top ? top->gameObject()->name() : "none";
    }
    float Scale() { return engine::Time::timeScale(); }
    engine::GameObject* canvas_ = nullptr;
};

}  // namespace testing_support
