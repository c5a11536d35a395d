/*
 * Runs the localization components in a test world with the shipped tables: a choice in the
 * language dropdown reaches LanguageManager, which loads the new tables, refreshes the labels and
 * stores the choice in the persistent folder. The manager is a singleton that outlives a world, so
 * it is reset around each test, and once in the middle of one to make it read the stored file
 * again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "engine/ui/world_text.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/Localization/localization_text.h"
#include "support/world_fixture.h"

using namespace engine;

class LocalizationTextTest : public testing_support::WorldTest {
protected:
    // The manager is dropped last, so its next load uses the folders set up here and nothing from
    // an earlier test.
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        LanguageManager::ResetForTests();
    }
    void TearDown() override {
        LanguageManager::ResetForTests();
        WorldTest::TearDown();
    }
    // Builds the object while it is inactive, because path can be set just after AddComponent
    // returns; activation then finds the path and any WorldText in place.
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
    // Hidden after it has started, so the later check shows that an inactive label still takes
    // part in a refresh.
    hidden->gameObject()->SetActive(false);

    GameObject* choice = World::CreateGameObject("Language");
    choice->SetActive(false);
    auto* dropdown = choice->AddComponent<ui::Dropdown>();
    // One option for each language, so that index 1 is a choice the dropdown can hold.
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

// Tries a number far outside, the first one past the last index 10, and a negative one. A refused
// choice changes neither the language in memory nor the disk.
TEST_F(LocalizationTextTest, AChoiceOutsideTheElevenLanguagesIsRefused) {
    GameObject* choice = World::CreateGameObject("Language");
    auto* dropdown = choice->AddComponent<LanguageDropDown>();
    LogCapture log;
    for (int index : {42, 11, -1}) dropdown->changeValue(index);
    EXPECT_EQ(LanguageManager::instance().settings.currentLanguage, LanguageType::zh);
    EXPECT_FALSE(std::filesystem::exists(persistent_ / "settings" / "languageSettings.dat"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "42"));
}

TEST_F(LocalizationTextTest, AChoiceThatCannotBeStoredHoldsInMemoryWithOneErrorLine) {
    // The stored choice stays readable while a new one cannot be written: a folder is in the way of
    // the temporary file.
    std::filesystem::create_directories(persistent_ / "settings" / "languageSettings.dat.tmp");
    std::ofstream(persistent_ / "settings" / "languageSettings.dat") << R"({"currentLanguage": 0})";
    ui::Text* title = Label("Title", "End/End1");
    GameObject* choice = World::CreateGameObject("Language");
    auto* dropdown = choice->AddComponent<LanguageDropDown>();
    Frames(1);
    LogCapture log;
    dropdown->changeValue(1);  // English
    EXPECT_EQ(LanguageManager::instance().settings.currentLanguage, LanguageType::en);
    EXPECT_EQ(title->text, "Out Into the Light");
    // Counts the lines, since a plain contains check would also pass if the message were logged
    // twice.
    int heldLines = 0;
    for (const auto& line : log.lines())
        if (line.level == LogLevel::Error && line.text.find("holds until the game closes") != std::string::npos) ++heldLines;
    EXPECT_EQ(heldLines, 1);
}
