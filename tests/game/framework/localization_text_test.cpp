#include <gtest/gtest.h>

#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "engine/ui/world_text.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/Localization/localization_text.h"
#include "support/world_fixture.h"

using namespace engine;

class LocalizationTextTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        LanguageManager::ResetForTests();
    }
    void TearDown() override {
        LanguageManager::ResetForTests();
        WorldTest::TearDown();
    }
    ui::Text* Label(const std::string& name, const std::string& path, bool withWorldText = false) {
        GameObject* o = World::CreateGameObject(name);
        o->SetActive(false);
        auto* label = o->AddComponent<ui::Text>();
        if (withWorldText) o->AddComponent<ui::WorldText>();
        o->AddComponent<LocalizationText>()->path = path;
        o->SetActive(true);
        return label;
    }
};

TEST_F(LocalizationTextTest, ChoosingALanguageRefreshesEveryTextAlsoInactiveOnesAndIsSaved) {
    ui::Text* title = Label("Title", "End/End1");
    ui::Text* both = Label("Both", "End/End2", true);
    ui::Text* hidden = Label("Hidden", "End/End1");
    Frames(1);
    EXPECT_EQ(title->text, "走向光明");
    EXPECT_EQ(both->gameObject()->GetComponent<ui::WorldText>()->text, "拟态长存");
    EXPECT_EQ(both->text, "") << "only the world-space label is set";
    hidden->gameObject()->SetActive(false);

    GameObject* choice = World::CreateGameObject("Language");
    choice->SetActive(false);
    auto* dropdown = choice->AddComponent<ui::Dropdown>();
    dropdown->options.resize(11);
    choice->AddComponent<LanguageDropDown>();
    choice->SetActive(true);
    dropdown->setValue(1);  // English
    EXPECT_EQ(title->text, "Out Into the Light");
    EXPECT_EQ(hidden->text, "Out Into the Light");
    EXPECT_TRUE(std::filesystem::exists(persistent_ / "settings" / "languageSettings.dat"));

    // A fresh process reads the saved language back.
    LanguageManager::ResetForTests();
    EXPECT_EQ(LanguageManager::instance().getTextByFullPath("End/End2"), "The Mimic Remains");
}
