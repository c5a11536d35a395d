/*
 * Loads the text tables of the chosen language into one lookup map and refreshes the registered
 * components. The first access runs loadSettings, which picks the language, then loadText, which
 * parses its tables, fills gaps from the default language and puts the result in textDic. Only
 * then are components told, since their updateData reads textDic back through the singleton. After
 * a change to settings, nothing shown changes until loadText runs.
 */
#include "game/framework/Localization/language_manager.h"

#include <algorithm>
#include <cstdint>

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
            // _instance is still null here, so nothing reached from this load may call instance():
            // it would build a second manager. No component is refreshed by this load, because the
            // new manager's registered set is empty.
            manager->initText();
        } catch (...) {
            // The destructor also removes the destroy hook, which holds this pointer, so no
            // callback into the freed manager remains.
            delete manager;
            throw;
        }
        _instance = manager;
    }
    return *_instance;
}

// References from an earlier instance() dangle after this, and all registrations are lost with the
// old manager.
void LanguageManager::ResetForTests() {
    delete _instance;
    _instance = nullptr;
}

LanguageManager::LanguageManager() {
    // Must be set before loadSettings runs, which builds its file path from this static folder.
    settingsFolder = engine::Paths::PersistentDataPath() + "/settings/";
    _destroyHookId = engine::AddComponentDestroyHook(
        [this](const void* mostDerived, std::string_view description) { DropDestroyed(mostDerived, description); });
}

LanguageManager::~LanguageManager() { engine::RemoveComponentDestroyHook(_destroyHookId); }

std::string LanguageManager::getTextByFullPath(std::string_view fullpath) const {
    std::size_t slash = fullpath.find('/');
    if (slash == std::string_view::npos) return "";
    return getText(fullpath.substr(0, slash), fullpath.substr(slash + 1));
}

std::string LanguageManager::getText(std::string_view title, std::string_view path) const {
    const TextTable* table = getTextDicByTitle(title);
    if (!table) return "";
    // The map's std::less<> compares a string_view directly, so no temporary string is built for a
    // lookup.
    auto it = table->find(path);
    return it == table->end() ? "" : it->second;
}

// The pointer leads into textDic, which loadText clears and replaces, so it must not be kept
// across a load.
const TextTable* LanguageManager::getTextDicByTitle(std::string_view title) const {
    auto it = textDic.find(title);
    return it == textDic.end() ? nullptr : &it->second;
}

std::string LanguageManager::getFullPath(std::string_view title, std::string_view path) {
    return std::string(title) + "/" + std::string(path);
}

void LanguageManager::registerText(LocalizationComponent* component) {
    if (!component || isRegistered(component)) return;
    // The cast gives the address of the whole object, which can differ from the component pointer
    // when LocalizationComponent is not the first base, as in LocalizationText. It is taken now,
    // while the object is alive, so DropDestroyed later needs only to compare addresses. Called
    // from a constructor, the cast would stop at the class being built.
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
    // The order matters: loadText takes its folder from the language that loadSettings has just
    // put in settings.
    loadSettings();
    loadText();
}

namespace {
// Well-formed UTF-8: lead and continuation bytes in order, no overlong forms, no surrogates, at
// most U+10FFFF.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length: 0xC3 >> 5 is 0x6, so 2 bytes. A continuation
        // byte in lead position (0x80 to 0xBF) matches no pattern and gives 0, which is refused,
        // as is a sequence running past the end.
        std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The mask keeps the payload bits of the lead byte: 0x1F for length 2, 0x0F for 3, 0x07
        // for 4.
        std::uint32_t code = length == 1 ? b : b & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c >> 6) != 0x2) return false;
            // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes (0x03 << 6) |
            // 0x29 = 0xE9.
            code = (code << 6) | (c & 0x3F);
        }
        // Indexed by length: the smallest code that needs that many bytes. C0 80 decodes to 0,
        // below 0x80, and is refused as overlong.
        constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// A title is in one of the two maps, never in both; the merge in loadText keeps to this as well.
struct LanguageTables {
    std::map<std::string, TextTable, std::less<>> tables;  // the usable ones, by title
    std::map<std::string, std::string, std::less<>> failed;  // title -> "<path>: <cause>"
};

// Parses one language's resources; a table that cannot be used is kept aside with its cause.
LanguageTables ParseLanguage(const std::vector<engine::TextResource>& resources, std::string_view folder) {
    LanguageTables out;
    for (const engine::TextResource& resource : resources) {
        // The first resource of a name wins even when it failed, so a usable second one does not
        // replace it.
        if (out.tables.contains(resource.name) || out.failed.contains(resource.name)) {
            engine::Log::Warning("Two text tables are named " + resource.name + " in " + std::string(folder) +
                                 "; the first is kept");
            continue;
        }
        // Each check below runs only while cause is empty, so the first problem found is the one
        // reported, and ParseTextTable sees only non-empty, valid UTF-8.
        std::string cause = resource.error;
        TextTable table;
        if (cause.empty() && resource.text.empty()) cause = "the table is empty";
        if (cause.empty() && !IsUtf8(resource.text)) cause = "the table is not UTF-8 text";
        if (cause.empty()) table = ParseTextTable(resource.name, resource.text);
        if (cause.empty() && table.empty()) cause = "the table holds no entry (no line with exactly one ':')";
        if (cause.empty())
            out.tables.emplace(resource.name, std::move(table));
        else
            out.failed.emplace(resource.name, resource.path.string() + ": " + cause);
    }
    return out;
}
}  // namespace

void LanguageManager::loadText() {
    // settings is public and can be changed without loadSettings, so the value is checked here
    // too. This must precede getCurrentPath, which would turn an unknown value into a folder named
    // by its number.
    if (!IsDefinedLanguage(settings.currentLanguage)) {
        engine::Log::Warning("Unknown language " + ToString(settings.currentLanguage) + "; using " +
                             ToString(LanguageSettings{}.currentLanguage));
        settings.currentLanguage = LanguageSettings{}.currentLanguage;
    }
    // Should a step below throw, textDic stays empty rather than holding the previous language's
    // texts.
    textDic.clear();
    const std::string folder = getCurrentPath();
    textAssets = engine::LoadTextFolder(folder);
    LanguageTables mine = ParseLanguage(textAssets, folder);
    const LanguageType fallback = LanguageSettings{}.currentLanguage;
    const std::string fallbackName = ToString(fallback);
    if (textAssets.empty()) {
        // A language shipped without any table is a gap in the data, not a broken file: its texts
        // stay blank, as they always have, and the gap is told once.
        engine::Log::Error("No text tables in " + (engine::Paths::DataDir() / folder).string() + "; every text is blank");
    } else if (settings.currentLanguage != fallback) {
        // A table that is broken, missing or short of keys shows the default language's texts
        // where its own are missing, rather than blanks.
        const std::string fallbackFolder = std::string(textRoot) + "/" + fallbackName + "/";
        // Only base.tables is used: a title whose default table is unusable too stays in
        // mine.failed and is reported as blank at the end.
        LanguageTables base = ParseLanguage(engine::LoadTextFolder(fallbackFolder), fallbackFolder);
        for (auto& [title, table] : base.tables) {
            if (auto failed = mine.failed.find(title); failed != mine.failed.end()) {
                engine::Log::Error("Text table " + failed->second + "; the " + fallbackName + " texts are shown");
                // Erased after the message, which still reads the entry; left in place, it would
                // be reported a second time as blank.
                mine.failed.erase(failed);
                mine.tables[title] = table;
                continue;
            }
            auto own = mine.tables.find(title);
            if (own == mine.tables.end()) {
                engine::Log::Error("Text table " + (engine::Paths::DataDir() / folder / title).string() + " is missing; the " +
                                   fallbackName + " texts are shown");
                mine.tables.emplace(title, table);
                continue;
            }
            // Missing keys are counted and reported in one message per table. With 5 default keys
            // of which the own table has 2, lacking ends at 3, and first is the lowest missing key
            // in map order, not file order. A key present with an empty text counts as present,
            // and extra keys of the own table stay.
            std::size_t lacking = 0;
            std::string first;
            for (const auto& [key, text] : table) {
                if (own->second.contains(key)) continue;
                if (lacking++ == 0) first = key;
                own->second.emplace(key, text);
            }
            if (lacking > 0)
                engine::Log::Error("Text table " + (engine::Paths::DataDir() / folder / title).string() + " lacks " +
                                   std::to_string(lacking) + " of the " +
                                   std::to_string(table.size()) + " keys of " + fallbackName + " (the first: \"" +
                                   first + "\"); those show the " + fallbackName + " texts");
        }
    }
    // For the default language this covers every failed table; for the others, those without a
    // usable default table.
    for (const auto& [title, failure] : mine.failed)
        engine::Log::Error("Text table " + failure + "; its texts are blank");
    // Must come before the notice, or components would look up their texts in the cleared map.
    textDic = std::move(mine.tables);
    noticeTextUpadate();
}

void LanguageManager::noticeTextUpadate() {
    // A component may register or unregister others while it refreshes; one that left is not called.
    std::vector<Registered> snapshot = registerTextSet;
    // Components registered during this pass are not in the snapshot and must fetch their first
    // text themselves, as LocalizationText does in Start. isRegistered compares addresses only, so
    // an entry that has left is never dereferenced.
    for (const Registered& r : snapshot)
        if (isRegistered(r.component)) r.component->updateData();
}

// Stores settings as they stand and does not reload the tables; a language change needs loadText
// as well.
bool LanguageManager::saveSettings() { return BaseTool::FileHandler::WriteFile(SettingsFilePath(), settings); }

void LanguageManager::loadSettings() {
    std::optional<LanguageSettings> read = BaseTool::ReadRecordKeepingBadCopy<LanguageSettings>(SettingsFilePath(), engine::FileKind::Settings);
    // Without a usable record, settings keep their present values, which are the defaults in a new
    // manager.
    if (!read) return;
    if (!IsDefinedLanguage(read->currentLanguage)) {
        engine::Log::Warning("The stored language " + ToString(read->currentLanguage) + " is not one of the game's; using " +
                             ToString(LanguageSettings{}.currentLanguage));
        // Corrected only in memory; the stored file keeps its value until the next saveSettings.
        read->currentLanguage = LanguageSettings{}.currentLanguage;
    }
    settings = *read;
}

std::string LanguageManager::getCurrentPath() const {
    return std::string(textRoot) + "/" + ToString(settings.currentLanguage) + "/";
}

std::string LanguageManager::getFolderPath() const { return (engine::Paths::DataDir() / getCurrentPath()).string(); }

// Catches components destroyed without unRegisterText. It compares addresses and calls nothing on
// the object; an address with no entry changes nothing and logs nothing.
void LanguageManager::DropDestroyed(const void* mostDerived, std::string_view description) {
    std::size_t before = registerTextSet.size();
    std::erase_if(registerTextSet, [&](const Registered& r) { return r.mostDerived == mostDerived; });
    if (registerTextSet.size() != before)
        engine::Log::Warning("Unregistered the text component " + std::string(description) +
                             ": it was destroyed while still registered");
}
