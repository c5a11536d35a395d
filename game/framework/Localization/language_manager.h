#pragma once
// The text tables of the current language, looked up by "<table title>/<key>", and the registered
// text components that are refreshed after each load. The language is stored apart in
// settings/languageSettings.dat, written only when the player picks a language.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/text_resources.h"
#include "game/framework/Localization/language_settings.h"
#include "game/framework/Localization/localization_component.h"
#include "game/framework/Localization/text_table.h"

class LanguageManager {
public:
    // Created, and the tables of the stored language loaded, on first access.
    static LanguageManager& instance();
    // Tests start each case from a fresh manager; the game never drops it.
    static void ResetForTests();

    static constexpr std::string_view textRoot = "Language/Content";
    static constexpr std::string_view settingsFileName = "languageSettings.dat";
    // The persistent data folder + "/settings/", set when the manager is created.
    inline static std::string settingsFolder;

    std::map<std::string, TextTable, std::less<>> textDic;  // the current language's tables by title
    LanguageSettings settings;
    std::vector<engine::TextResource> textAssets;  // the resources of the last load, as loaded

    // "" when the path is empty, has no '/', or names an unknown table or key. The path is cut at
    // its first '/', so "T/a/b" names the key "a/b" of table T.
    std::string getTextByFullPath(std::string_view fullpath) const;
    std::string getText(std::string_view title, std::string_view path) const;
    // The whole table, or none.
    const TextTable* getTextDicByTitle(std::string_view title) const;
    static std::string getFullPath(std::string_view title, std::string_view path);

    // A set: registering twice keeps one entry. Components are refreshed in registration order.
    void registerText(LocalizationComponent* component);
    void unRegisterText(LocalizationComponent* component);
    bool isRegistered(const LocalizationComponent* component) const;

    // Reads the stored language, reloads its tables and refreshes every registered component.
    void initText();
    // Reloads the tables of the language in settings (falling back to zh when it is none of the
    // eleven) and refreshes every registered component; the settings file is not read.
    void loadText();
    bool saveSettings();
    void loadSettings();
    // "Language/Content/<language>/".
    std::string getCurrentPath() const;
    // The same folder inside the data folder, for tools.
    std::string getFolderPath() const;

    std::string SettingsFilePath() const { return settingsFolder + std::string(settingsFileName); }

    LanguageManager(const LanguageManager&) = delete;
    LanguageManager& operator=(const LanguageManager&) = delete;

private:
    struct Registered {
        LocalizationComponent* component;
        const void* mostDerived;  // as the engine's destroy hook reports it
    };

    LanguageManager();
    ~LanguageManager();
    void noticeTextUpadate();
    void DropDestroyed(const void* mostDerived, std::string_view description);

    std::vector<Registered> registerTextSet;
    int _destroyHookId = 0;
    inline static LanguageManager* _instance = nullptr;
};
