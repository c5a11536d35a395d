/*
 * Holds the current language's tables and tells registered components after each reload. initText
 * reads the settings file and then calls loadText, which rebuilds the tables from the language's
 * folder and refreshes the components; a language change sets the settings and calls loadText
 * directly. Components are held by plain pointer and not owned, so they must unregister before
 * they die, and a destroy hook removes those that did not.
 */
#include "game/framework/Localization/language_manager.h"

#include <algorithm>

#include "engine/core/destroy_hooks.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "game/framework/bad_copy.h"
#include "game/framework/file_handler.h"

LanguageManager& LanguageManager::instance() {
    if (!_instance) {
        // Stored only once loaded, so a failing first load is tried again at the next access.
        auto* manager = new LanguageManager();
        try {
            // _instance is still null here, so nothing called from initText may use instance(),
            // which would build a second manager. No component can be registered yet, so the
            // refresh at its end calls nobody.
            manager->initText();
        } catch (...) {
            delete manager;
            throw;
        }
        _instance = manager;
    }
    return *_instance;
}

void LanguageManager::ResetForTests() {
    // Registrations go with the old manager; a component that is still alive has to register again
    // with the next one.
    delete _instance;
    _instance = nullptr;
}

LanguageManager::LanguageManager() {
    settingsFolder = engine::Paths::PersistentDataPath() + "/settings/";
    _destroyHookId = engine::AddComponentDestroyHook(
        [this](const void* mostDerived, std::string_view description) { DropDestroyed(mostDerived, description); });
}

// The hook captures this, so it must be removed with the manager, or a later component's
// destruction would call into freed memory.
LanguageManager::~LanguageManager() { engine::RemoveComponentDestroyHook(_destroyHookId); }

std::string LanguageManager::getTextByFullPath(std::string_view fullpath) const {
    std::size_t slash = fullpath.find('/');
    if (slash == std::string_view::npos) return "";
    return getText(fullpath.substr(0, slash), fullpath.substr(slash + 1));
}

std::string LanguageManager::getText(std::string_view title, std::string_view path) const {
    const TextTable* table = getTextDicByTitle(title);
    if (!table) return "";
    auto it = table->find(path);
    return it == table->end() ? "" : it->second;
}

const TextTable* LanguageManager::getTextDicByTitle(std::string_view title) const {
    auto it = textDic.find(title);
    // The pointer leads into textDic and holds only until the next loadText clears the tables.
    return it == textDic.end() ? nullptr : &it->second;
}

std::string LanguageManager::getFullPath(std::string_view title, std::string_view path) {
    return std::string(title) + "/" + std::string(path);
}

void LanguageManager::registerText(LocalizationComponent* component) {
    if (!component || isRegistered(component)) return;
    // The cast to void gives the address of the whole object, which can differ from the
    // LocalizationComponent pointer when a class has several bases. It is taken now because the
    // full type is no longer available once destruction has begun.
    registerTextSet.push_back({component, dynamic_cast<const void*>(component)});
}

void LanguageManager::unRegisterText(LocalizationComponent* component) {
    std::erase_if(registerTextSet, [&](const Registered& r) { return r.component == component; });
}

bool LanguageManager::isRegistered(const LocalizationComponent* component) const {
    return std::any_of(registerTextSet.begin(), registerTextSet.end(),
                       [&](const Registered& r) { return r.component == component; });
}

void LanguageManager::initText() {
    loadSettings();
    loadText();
}

void LanguageManager::loadText() {
    if (!IsDefinedLanguage(settings.currentLanguage)) {
        engine::Log::Warning("Unknown language " + ToString(settings.currentLanguage) + "; using " +
                             ToString(LanguageSettings{}.currentLanguage));
        settings.currentLanguage = LanguageSettings{}.currentLanguage;
    }
    // Clearing first keeps the previous language from showing through: a key the new tables lack
    // gives an empty text.
    textDic.clear();
    textAssets = engine::LoadTextFolder(getCurrentPath());
    for (const engine::TextResource& resource : textAssets) {
        // An empty resource makes no table, so its title is unknown to lookups and does not block
        // a later resource of the same name.
        if (resource.text.empty()) continue;
        if (textDic.contains(resource.name)) {
            engine::Log::Warning("Two text tables are named " + resource.name + " in " + getCurrentPath() +
                                 "; the first is kept");
            continue;
        }
        textDic.emplace(resource.name, ParseTextTable(resource.name, resource.text));
    }
    noticeTextUpadate();
}

void LanguageManager::noticeTextUpadate() {
    // A component may register or unregister others while it refreshes; one that left is not called.
    std::vector<Registered> snapshot = registerTextSet;
    for (const Registered& r : snapshot)
        if (isRegistered(r.component)) r.component->updateData();
}

bool LanguageManager::saveSettings() { return BaseTool::FileHandler::WriteFile(SettingsFilePath(), settings); }

void LanguageManager::loadSettings() {
    std::optional<LanguageSettings> read = BaseTool::ReadRecordKeepingBadCopy<LanguageSettings>(SettingsFilePath());
    // Without a readable record the settings stay as they are, which on the first load means the
    // default language.
    if (!read) return;
    if (!IsDefinedLanguage(read->currentLanguage)) {
        engine::Log::Warning("The stored language " + ToString(read->currentLanguage) + " is not one of the game's; using " +
                             ToString(LanguageSettings{}.currentLanguage));
        // Replaced in memory only: a stored value of 42 becomes zh for this run, and the file is
        // not rewritten here.
        read->currentLanguage = LanguageSettings{}.currentLanguage;
    }
    settings = *read;
}

std::string LanguageManager::getCurrentPath() const {
    return std::string(textRoot) + "/" + ToString(settings.currentLanguage) + "/";
}

std::string LanguageManager::getFolderPath() const { return (engine::Paths::DataDir() / getCurrentPath()).string(); }

void LanguageManager::DropDestroyed(const void* mostDerived, std::string_view description) {
    std::size_t before = registerTextSet.size();
    // The address is only compared, never followed, since the object is being destroyed. A
    // component that is not in the set leaves the size unchanged and gives no warning.
    std::erase_if(registerTextSet, [&](const Registered& r) { return r.mostDerived == mostDerived; });
    if (registerTextSet.size() != before)
        engine::Log::Warning("Unregistered the text component " + std::string(description) +
                             ": it was destroyed while still registered");
}
