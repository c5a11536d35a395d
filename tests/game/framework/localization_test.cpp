/*
 * Tests the localisation code at three levels: parsing one text table, the manager that loads
 * tables and refreshes text components, and the table files the game ships. The manager is a
 * singleton that reads its settings and tables on first use, so a test plants its files and folder
 * paths before it first asks for the instance. The manager tests run against temporary data and
 * persistent folders. Most of the shipped table tests read the asset folder straight through the
 * parser, so the manager's fallback to the default language cannot hide a gap there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/destroy_hooks.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/Localization/text_table.h"
#include "game/framework/file_handler.h"
#include "tests/game/support/persistent_folder_fixture.h"

using engine::LogCapture;
using engine::LogLevel;
using testsupport::ReadText;
using testsupport::WriteText;
namespace fs = std::filesystem;

namespace {

// One row of the format test. The name becomes the test's suffix, so googletest needs it to be
// unique and made of letters, digits or underscores.
struct TableCase {
    const char* name;
    const char* text;
    TextTable expected;
};

class TextTableFormat : public ::testing::TestWithParam<TableCase> {};

// Whole tables are compared, so an entry too many fails just like a missing one.
TEST_P(TextTableFormat, ParsesAsWritten) { EXPECT_EQ(ParseTextTable("T", GetParam().text), GetParam().expected); }

// A line counts as an entry only with exactly one colon: "time:12:30" has two and is dropped,
// while "ok:yes" after it is kept. A backslash cannot be escaped, so in "b\\n" the first backslash
// stays as text and the second joins the n to form a line break. The byte order mark is a literal
// of its own because a hex escape would otherwise swallow the "a" of "a:1" as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextTableFormat,
    ::testing::Values(
        TableCase{"CrLfReadsAsLf", "a:1\r\nb:2\r\n", {{"a", "1"}, {"b", "2"}}},
        TableCase{"LoneCrEndsALine", "a:1\rb:2", {{"a", "1"}, {"b", "2"}}},
        TableCase{"TwoColonsIsNoEntry", "time:12:30\nok:yes", {{"ok", "yes"}}},
        TableCase{"NoColonIsNoEntry", "just text\n\nok:yes", {{"ok", "yes"}}},
        TableCase{"BackslashNIsALineBreak", R"(two:first\nsecond)", {{"two", "first\nsecond"}}},
        TableCase{"OnlyBackslashNIsAnEscape", R"(k:a\tb\\n)", {{"k", "a\\tb\\\n"}}},
        TableCase{"SpacesStayOnBothSides", " key : text ", {{" key ", " text "}}},
        TableCase{"EmptyText", "blank:", {{"blank", ""}}},
        TableCase{"EmptyKey", ":nameless", {{"", "nameless"}}},
        TableCase{"UnicodeTexts", "Title:拟态\nBye:До свидания", {{"Title", "拟态"}, {"Bye", "До свидания"}}},
        TableCase{"NoLineEndAtTheEnd", "last:entry", {{"last", "entry"}}},
        TableCase{"ByteOrderMarkIsNoPartOfTheFirstKey", "\xEF\xBB\xBF" "a:1\nb:2", {{"a", "1"}, {"b", "2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The second "Back" is dropped, not merged or taken as an override. The warning has to name both
// the table and the key, so that the line can be found from the log alone.
TEST(TextTable, ARepeatedKeyKeepsTheFirstEntryAndWarns) {
    LogCapture log;
    EXPECT_EQ(ParseTextTable("UI", "Back:Back\nBack:Return\n"), (TextTable{{"Back", "Back"}}));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "UI"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "\"Back\""));
}

// A text component that counts its refreshes and shows the text of its path.
struct Label : LocalizationComponent {
    std::string path;
    std::string shown;
    int refreshed = 0;
    explicit Label(std::string p) : path(std::move(p)) {}
    // The text is looked up at the moment of the refresh, so a right value in shown also proves
    // that the new tables were in place before the components were called.
    void updateData() override {
        ++refreshed;
        shown = LanguageManager::instance().getTextByFullPath(path);
    }
};

// Works on two temporary folders: the base class's persistent one, which holds the settings, and
// data, which holds small zh and en tables.
class LanguageManagerTest : public testsupport::PersistentFolderTest {
protected:
    void SetUp() override {
        PersistentFolderTest::SetUp();
        previousData_ = engine::Paths::DataDir();
        engine::Paths::SetDataDir(data.path());
        // The tables differ on purpose: zh has an Empty file that en lacks, the en End table uses
        // CRLF, and the en UI table has a key with a slash and an entry with an empty key. No
        // manager exists yet, so the first manager() call in a test loads them.
        WriteText(data / "Language/Content/zh/End.txt", "End1:走向光明\nEnd2:拟态长存\n");
        WriteText(data / "Language/Content/zh/UI.txt", "Back:返回\n");
        WriteText(data / "Language/Content/zh/Empty.txt", "");
        WriteText(data / "Language/Content/en/End.txt", "End1:Out Into the Light\r\nEnd2:The Mimic Remains\r\n");
        WriteText(data / "Language/Content/en/UI.txt", "Back:Back\npath/with:slash\n:no key\n");
    }
    // The data folder is put back last, so the base teardown still runs with the temporary one
    // set.
    void TearDown() override {
        PersistentFolderTest::TearDown();
        engine::Paths::SetDataDir(previousData_);
    }
    LanguageManager& manager() { return LanguageManager::instance(); }
    fs::path settingsFile() const { return folder / "settings" / "languageSettings.dat"; }
    // Saves before reloading, so that the file and the memory agree on the language by the time
    // initText runs.
    void Choose(LanguageType language) {
        manager().settings.currentLanguage = language;
        manager().saveSettings();
        manager().initText();
    }

    testsupport::TempFolder data;

private:
    fs::path previousData_;
};

TEST_F(LanguageManagerTest, StartsInChineseWithoutASettingsFile) {
    EXPECT_EQ(manager().settings.currentLanguage, LanguageType::zh);
    EXPECT_EQ(manager().getCurrentPath(), "Language/Content/zh/");
    EXPECT_EQ(manager().getText("End", "End1"), "走向光明");
    EXPECT_EQ(manager().textDic.size(), 2u);  // the empty resource gives no table
    EXPECT_EQ(manager().textAssets.size(), 3u);
    // An empty resource still counts as an asset but has no table, so callers of getTextDicByTitle
    // have to expect null.
    EXPECT_EQ(manager().getTextDicByTitle("Empty"), nullptr);
    // Falling back to the default must not write it to disk; the file appears once the settings
    // are saved.
    EXPECT_FALSE(fs::exists(settingsFile()));
    EXPECT_EQ(LanguageManager::settingsFolder, folder.path().string() + "/settings/");
}

TEST_F(LanguageManagerTest, PathLookUpsGiveEmptyTextForAnythingUnknown) {
    Choose(LanguageType::en);
    struct Case {
        std::string_view path;
        const char* text;
    };
    // The title ends at the first slash and the rest is the key, slashes included: "UI/path/with"
    // is key "path/with" in table UI. "UI/" asks for the empty key, which the en table does hold.
    // Titles are case-sensitive, and a default string_view, whose data pointer is null, has to
    // work like "".
    for (const Case& c : {Case{"End/End2", "The Mimic Remains"}, Case{"UI/path/with", "slash"}, Case{"UI/", "no key"},
                          Case{"", ""}, Case{std::string_view(), ""}, Case{"UIBack", ""}, Case{"Nope/Back", ""},
                          Case{"UI/Nope", ""}, Case{"ui/Back", ""}, Case{"/Back", ""}})
        EXPECT_EQ(manager().getTextByFullPath(c.path), c.text) << c.path;
    EXPECT_EQ(LanguageManager::getFullPath("End", "End1"), "End/End1");
    EXPECT_EQ(manager().getText("End", "End3"), "");
}

TEST_F(LanguageManagerTest, ChoosingALanguageStoresItAndRefreshesEveryRegisteredText) {
    Label back("UI/Back"), ending("End/End1"), gone("UI/Back");
    manager().registerText(&back);
    manager().registerText(&back);  // a set: refreshed once per load
    manager().registerText(&ending);
    manager().registerText(&gone);
    manager().unRegisterText(&gone);

    // Registering has already created the manager in zh without refreshing anything, so a count of
    // 1 below comes from this one reload.
    Choose(LanguageType::en);
    EXPECT_EQ(back.refreshed, 1);
    EXPECT_EQ(back.shown, "Back");
    EXPECT_EQ(ending.shown, "Out Into the Light");
    EXPECT_EQ(gone.refreshed, 0);
    // The language is stored as its number, here 1 for en. Reordering LanguageType would therefore
    // change the meaning of settings files that players already have.
    EXPECT_EQ(ReadText(settingsFile()), "{\n    \"currentLanguage\": 1\n}");

    // Drops the choice held in memory; as the default is zh, en can now only come from the
    // settings file.
    ResetManagers();
    EXPECT_EQ(manager().settings.currentLanguage, LanguageType::en);
    EXPECT_EQ(manager().getText("UI", "Back"), "Back");
}

TEST_F(LanguageManagerTest, ALanguageWithoutTablesGivesEmptyTexts) {
    // There is no pl folder here. A language with no tables at all stays blank, unlike a single
    // missing table, which is filled from the default language.
    Choose(LanguageType::pl);
    EXPECT_TRUE(manager().textDic.empty());
    EXPECT_EQ(manager().getTextByFullPath("UI/Back"), "");
}

TEST_F(LanguageManagerTest, AStoredLanguageOutsideTheElevenFallsBackToTheDefault) {
    WriteText(settingsFile(), R"({"currentLanguage": 11})");
    // The capture has to start before the first manager() call, since the warning is given while
    // the settings load.
    LogCapture log;
    EXPECT_EQ(manager().settings.currentLanguage, LanguageType::zh);
    EXPECT_EQ(manager().getText("UI", "Back"), "返回");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "11"));

    // A negative value tests the lower end of the range. Whether initText checks the memory or
    // reads the stored 11 again, the result has to be zh.
    manager().settings.currentLanguage = static_cast<LanguageType>(-3);  // set in memory, never stored
    manager().initText();
    EXPECT_EQ(manager().settings.currentLanguage, LanguageType::zh);
    EXPECT_EQ(manager().getText("UI", "Back"), "返回");
}

TEST_F(LanguageManagerTest, ALanguageOutsideTheElevenInMemoryFallsBackToTheDefaultAtInitText) {
    manager().settings.currentLanguage = static_cast<LanguageType>(42);  // no settings file to read instead
    LogCapture log;
    manager().initText();
    EXPECT_EQ(manager().settings.currentLanguage, LanguageType::zh);
    EXPECT_EQ(manager().getText("UI", "Back"), "返回");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "42"));
    // The corrected language stays in memory; the fallback does not create a settings file.
    EXPECT_FALSE(fs::exists(settingsFile()));
}

TEST_F(LanguageManagerTest, ABrokenSettingsFileIsKeptAsBadAndTheDefaultIsUsed) {
    WriteText(settingsFile(), "{\"currentLanguage\": ");
    LogCapture log;
    EXPECT_EQ(manager().settings.currentLanguage, LanguageType::zh);
    EXPECT_TRUE(log.contains(LogLevel::Error, BaseTool::FileHandler::kToObjectError));
    // The unreadable content is kept byte for byte beside the original path, so a player's
    // settings are not silently lost.
    EXPECT_EQ(ReadText(settingsFile().string() + ".1.bad"), "{\"currentLanguage\": ");
}

// A table that cannot be used (nothing in it, cut short, noise, nested brackets, a directory, a
// device) is an error line naming it, and its texts are the default language's rather than blanks.
TEST_F(LanguageManagerTest, ABrokenTableNamesItselfAndFallsBackToTheDefaultLanguage) {
    // Title is added to zh so that the fallback can be seen per key: in the truncated case Back
    // still comes from en while Title, cut off at "Tit", comes from zh.
    WriteText(data / "Language/Content/zh/UI.txt", "Back:返回\nTitle:拟态\n");
    std::string noise;
    std::uint32_t state = 12345;  // a fixed stream of bytes, most of them no UTF-8
    // Unsigned arithmetic wraps, so the stream is the same on each run. The top byte is taken
    // because the low bits of such a generator repeat after short periods.
    for (int i = 0; i < 4096; ++i) noise += static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        const char* back;  // what UI/Back shows afterwards
    };
    // The random case refers to noise, which therefore has to outlive this list. The /dev/zero
    // link has no end of file, so a loader that reads until the end would hang here instead of
    // failing.
    const std::vector<Case> cases = {
        {"empty", [](const fs::path& p) { WriteText(p, ""); }, "返回"},
        {"truncated", [](const fs::path& p) { WriteText(p, "Back:Back\nTit"); }, "Back"},
        {"random", [&](const fs::path& p) { WriteText(p, noise); }, "返回"},
        {"deeply nested", [](const fs::path& p) { WriteText(p, std::string(200000, '[')); }, "返回"},
        {"a directory", [](const fs::path& p) { fs::create_directories(p); }, "返回"},
        {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "返回"},
    };
    const fs::path table = data / "Language/Content/en/UI.txt";
    manager();  // loaded in zh before the cases begin
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the previous case left, be it a file, a directory or a link. A link is
        // removed itself and its target is left alone.
        fs::remove_all(table);
        c.plant(table);
        LogCapture log;
        Choose(LanguageType::en);
        // Just the one error, for UI: en has no Empty table either, but the zh one holds no texts
        // to fall back on and is not reported.
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_TRUE(log.contains(LogLevel::Error, "Text table ")) << (log.lines().empty() ? "" : log.lines()[0].text);
        EXPECT_TRUE(log.contains(LogLevel::Error, "Language/Content/en/UI")) << c.name;
        EXPECT_EQ(manager().getText("UI", "Back"), c.back);
        EXPECT_EQ(manager().getText("UI", "Title"), "拟态");
        EXPECT_EQ(manager().getText("End", "End1"), "Out Into the Light");  // the sound tables are untouched
    }
    // A table missing from the language altogether is the same.
    fs::remove_all(table);
    LogCapture log;
    Choose(LanguageType::en);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Language/Content/en/UI"));
    EXPECT_EQ(manager().getText("UI", "Back"), "返回");
}

TEST_F(LanguageManagerTest, TwoResourcesWithOneNameKeepTheFirst) {
    // The title is the file name without its extension, so this file competes with UI.txt for the
    // title UI.
    WriteText(data / "Language/Content/zh/UI.csv", "Back:别的\n");
    LogCapture log;
    EXPECT_EQ(manager().getText("UI", "Back"), "别的");  // resources come in file-name order: UI.csv first
    EXPECT_TRUE(log.contains(LogLevel::Warning, "UI"));
}

TEST_F(LanguageManagerTest, ATextUnregisteredDuringARefreshIsNotCalled) {
    Label second("UI/Back");
    // A local struct cannot capture the test's variables, so the target comes in through other,
    // which has to be set before the first refresh.
    struct Remover : LocalizationComponent {
        Label* other;
        void updateData() override { LanguageManager::instance().unRegisterText(other); }
    } first;
    first.other = &second;
    manager().registerText(&first);
    manager().registerText(&second);
    // The reload has to call first before second, the order they were registered in, and has to
    // cope with a component leaving the set in the middle of the round.
    manager().initText();
    EXPECT_EQ(second.refreshed, 0);
}

TEST_F(LanguageManagerTest, ADestroyedTextComponentIsUnregisteredWithAWarning) {
    Label label("UI/Back");
    manager().registerText(&label);
    LogCapture log;
    // The cast to void gives the address of the complete object, which identifies the component
    // whichever base class pointer was registered. The label itself is still alive, so its counter
    // can be checked after the reload.
    engine::RunComponentDestroyHooks(dynamic_cast<const void*>(&label), "Canvas/Title (LocalizationText)");
    EXPECT_FALSE(manager().isRegistered(&label));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Canvas/Title (LocalizationText)"));
    manager().initText();
    EXPECT_EQ(label.refreshed, 0);
}

// The shipped tables: every language has the same tables and keys, and every line is an entry.
class ShippedTextTables : public ::testing::Test {
protected:
    static fs::path Root() { return fs::path(MIMIC_ASSETS_DIR) / "Language/Content"; }
    // Maps each table's title, the file name without extension, to its parsed entries.
    static std::map<std::string, TextTable> TablesOf(LanguageType language) {
        std::map<std::string, TextTable> tables;
        for (const auto& entry : fs::directory_iterator(Root() / ToString(language)))
            tables[entry.path().stem().string()] =
                ParseTextTable(entry.path().stem().string(), ReadText(entry.path()));
        return tables;
    }
};

TEST_F(ShippedTextTables, EveryKeyOfEveryTableExistsInAllElevenLanguages) {
    std::map<std::string, std::set<std::string>> allKeys;
    // Collects the keys of all languages first, so a key that exists in just one language is
    // reported as missing from the others, whichever language that is.
    for (LanguageType language : kAllLanguages)
        for (const auto& [title, table] : TablesOf(language))
            for (const auto& [key, text] : table) allKeys[title].insert(key);
    ASSERT_FALSE(allKeys.empty());
    for (LanguageType language : kAllLanguages) {
        auto tables = TablesOf(language);
        for (const auto& [title, keys] : allKeys)
            for (const std::string& key : keys) {
                // Checked before tables[title] below, which would otherwise add an empty table for
                // a missing title.
                ASSERT_TRUE(tables.contains(title)) << ToString(language) << " lacks the table " << title;
                auto it = tables[title].find(key);
                ASSERT_NE(it, tables[title].end()) << ToString(language) << " lacks " << title << "/" << key;
                EXPECT_FALSE(it->second.empty()) << ToString(language) << " " << title << "/" << key;
            }
    }
    for (const char* title : {"End", "UI", "Notice", "Tips"}) EXPECT_TRUE(allKeys.contains(title)) << title;
    EXPECT_EQ(allKeys["End"], (std::set<std::string>{"End1", "End2"}));
}

TEST_F(ShippedTextTables, EveryLineIsAnEntryWithAUniqueKey) {
    for (LanguageType language : kAllLanguages)
        for (const auto& entry : fs::directory_iterator(Root() / ToString(language))) {
            std::string text = ReadText(entry.path());
            std::size_t lines = 0;
            // Walks the lines without counting a final line end as one more: "a:1\n" gives one
            // line, and "a:1\nb:2" gives two, the last ending at the text's size. A blank line in
            // between does count and fails the colon check.
            for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
                end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                ++lines;
                std::string line = text.substr(start, end - start);
                EXPECT_EQ(std::count(line.begin(), line.end(), ':'), 1) << entry.path() << ": " << line;
                EXPECT_EQ(line.find('\r'), std::string::npos) << entry.path();
            }
            // A repeated key passes the checks above but leaves the table one entry short of the
            // line count.
            EXPECT_EQ(ParseTextTable(entry.path().stem().string(), text).size(), lines) << entry.path();
        }
}

TEST_F(ShippedTextTables, TheManagerLoadsTheShippedTablesOfTheStoredLanguage) {
    testsupport::TempFolder persistent;
    engine::Paths::SetPersistentDir(persistent.path());
    fs::path previousData = engine::Paths::DataDir();
    engine::Paths::SetDataDir(MIMIC_ASSETS_DIR);
    // Drops any manager left by an earlier test, so that the next instance() call loads from the
    // folders just set. The settings file has to be written before that call.
    LanguageManager::ResetForTests();
    WriteText(persistent / "settings/languageSettings.dat", R"({"currentLanguage": 1})");
    EXPECT_EQ(LanguageManager::instance().getText("End", "End1"), "Out Into the Light");
    EXPECT_EQ(LanguageManager::instance().getTextByFullPath("Notice/NotEnoughMoney"), "Not enough gold.");
    // Keeps the shipped tables from staying loaded for the tests that follow.
    LanguageManager::ResetForTests();
    engine::Paths::SetDataDir(previousData);
}

}  // namespace

// Every text path that the shipped scenes and templates show names an entry of the Chinese
// tables (and so, by the test above, of all eleven languages).
TEST_F(ShippedTextTables, EveryTextPathInTheShippedDataNamesAnEntry) {
    auto zh = TablesOf(LanguageType::zh);
    std::vector<std::string> missing;
    // Held in a std::function so that the lambda can call itself for nested values.
    std::function<void(const nlohmann::ordered_json&, const std::string&)> visit = [&](const auto& j,
                                                                                        const std::string& file) {
        if (j.is_object()) {
            if (j.value("type", std::string()) == "LocalizationText" && j.contains("fields") &&
                j["fields"].contains("path")) {
                std::string path = j["fields"]["path"].template get<std::string>();
                auto slash = path.find('/');
                // Splits at the first slash as the manager does. The order of the conditions
                // matters: zh[...] is reached only for a title that exists, so the lookup adds no
                // empty table.
                bool found = slash != std::string::npos && zh.contains(path.substr(0, slash)) &&
                             zh[path.substr(0, slash)].contains(path.substr(slash + 1));
                if (!found) missing.push_back(file + ": " + path);
            }
            // Goes on below a matching object too, so components nested inside it are found.
            for (const auto& [k, v] : j.items()) visit(v, file);
        } else if (j.is_array()) {
            for (const auto& v : j) visit(v, file);
        }
    };
    for (const char* folder : {"scenes", "templates"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(MIMIC_ASSETS_DIR) / folder))
            if (e.path().extension() == ".json") visit(nlohmann::ordered_json::parse(ReadText(e.path())), e.path().string());
    // The paths are gathered first and checked once, so a single run lists all that are missing,
    // each with its file.
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}
