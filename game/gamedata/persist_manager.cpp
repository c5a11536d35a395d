/*
 * Saves and loads the current record, with one folder per slot. A save gathers the participants,
 * lets each put its part into gameData, stamps the time, and writes the record and then its
 * summary. A load reads the file first and then hands the new record to the participants. Both
 * share one participant list, filled for the pass and emptied at its end. File paths are built
 * from saveFolder, so the constructor sets it before anything else.
 */
#include "game/gamedata/persist_manager.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "game/framework/bad_copy.h"
#include "game/framework/file_handler.h"
#include "game/framework/game_data_util.h"
#include "game/gamedata/save_time.h"

namespace GameData::Persistent {
namespace fs = std::filesystem;
namespace {
// Empties the participant list however the save or load ends.
struct TargetsReleaser {
    // A reference, so that the destructor empties the manager's own list and not a copy.
    std::vector<IPersistentData*>& targets;
    ~TargetsReleaser() { targets.clear(); }
};

// "01" parses to 1 but is refused because 1 prints as "1"; "3x" is refused because parsing stops
// before its end.
std::optional<int> SlotNumberOf(const std::string& folderName) {
    int slot = 0;
    auto [end, ec] = std::from_chars(folderName.data(), folderName.data() + folderName.size(), slot);
    // Only the names the game itself writes ("0", "12"), so no two folders give one number.
    if (ec != std::errc{} || end != folderName.data() + folderName.size() || slot < 0 ||
        std::to_string(slot) != folderName)
        return std::nullopt;
    return slot;
}
}  // namespace

PersistManager::PersistManager() {
    saveFolder = (fs::path(engine::Paths::PersistentDataPath()) / "saveData").string();
    std::error_code ec;
    // A folder that already exists is no error here, and the error_code form reports failures
    // without throwing.
    fs::create_directories(saveFolder, ec);
    // A folder that cannot be made must not stop the game: every save then reports its write error.
    if (ec) engine::Log::Error("Cannot create the save folder " + saveFolder + "\n" + ec.message());
    ContinuePath = GetFilePath(autoSaveSlot);
    engine::Log::Info(saveFolder);
    engine::Log::Info(ContinuePath);
}

void PersistManager::FindParticipants() {
    persistentTargets = participantFinder ? participantFinder() : std::vector<IPersistentData*>{};
    // Nulls must go before the sort, whose comparison calls through the pointers.
    std::erase(persistentTargets, nullptr);
    // The stable sort keeps participants with equal PersistenceSort in the order the finder gave
    // them.
    std::stable_sort(persistentTargets.begin(), persistentTargets.end(),
                     [](IPersistentData* a, IPersistentData* b) { return a->PersistenceSort() < b->PersistenceSort(); });
}

bool PersistManager::Save() { return Save(autoSaveSlot); }

// The doing argument is the verb of the error line: "write" with slot 4 logs "Cannot write save
// slot 4: the slots are 0 to 3".
bool PersistManager::ValidSlot(int slot, std::string_view doing) const {
    if (slot >= 0 && slot < slotCount) return true;
    engine::Log::Error("Cannot " + std::string(doing) + " save slot " + std::to_string(slot) + ": the slots are 0 to " +
                       std::to_string(slotCount - 1));
    return false;
}

void PersistManager::ClearLeftovers(int slot) const {
    BaseTool::FileHandler::RemoveTemporaryFiles(fs::path(GetFilePath(slot)).parent_path());
}

bool PersistManager::Save(int slot) {
    if (!ValidSlot(slot, "write")) return false;
    ClearLeftovers(slot);
    {
        // The inner block ends before the file is written, so the list is already empty by then,
        // and it is emptied even if a participant throws.
        TargetsReleaser release{persistentTargets};
        FindParticipants();
        // All participants fill the same record, so a later one sees what earlier ones stored and
        // can overwrite it.
        for (IPersistentData* target : persistentTargets) target->SaveData(gameData);
    }
    // Stamped before the write, so the record and its summary carry the same time text.
    gameData.lastUpdate = FormatSaveTime(localClock ? localClock() : CurrentLocalTime());
    engine::Log::Info(saveFolder);
    // Returning here keeps the summary from being renewed for a record that was not stored.
    if (!BaseTool::FileHandler::WriteFile(GetFilePath(slot), gameData)) return false;
    UI::BindData::SaveSlotData summary(gameData.lastUpdate, std::to_string(gameData.playerData.money));
    // The result is left out of the return value, which speaks for the record alone.
    BaseTool::FileHandler::WriteFile(GetFilePath(slot, saveSummaryFileName), summary);
    return true;
}

bool PersistManager::Load() { return Load(autoSaveSlot); }

bool PersistManager::Load(int slot) {
    if (!ValidSlot(slot, "read")) return false;
    ClearLeftovers(slot);
    std::optional<PersistentData> read = BaseTool::ReadRecordKeepingBadCopy<PersistentData>(GetFilePath(slot));
    if (!read) {
        // Starting afresh keeps values of the previously held record from carrying over into this
        // slot. Participants are not called in this case, and a refused slot number returns
        // earlier with gameData untouched.
        gameData = PersistentData{};
        return false;
    }
    gameData = std::move(*read);
    // Declared after the record is in place and before the list is filled, so each way out of the
    // loop below empties the list.
    TargetsReleaser release{persistentTargets};
    FindParticipants();
    for (IPersistentData* target : persistentTargets) target->LoadData(gameData);
    return true;
}

void PersistManager::ClearData() { gameData = PersistentData{}; }

std::string PersistManager::GetFilePath(int slot) const { return GetFilePath(slot, saveFileName); }

std::string PersistManager::GetFilePath(int slot, std::string_view fileName) const {
    return (fs::path(saveFolder) / std::to_string(slot) / fileName).string();
}

bool PersistManager::HasContinueData() const { return HasData(autoSaveSlot); }

bool PersistManager::HasData(int slot) const {
    // An out-of-range slot simply has no data; unlike ValidSlot, this logs nothing.
    if (slot < 0 || slot >= slotCount) return false;
    std::error_code ec;
    std::uintmax_t size = fs::file_size(GetFilePath(slot), ec);
    // A missing file sets ec, so it counts as no data without an exception.
    return !ec && size > 0;
}

std::map<int, std::optional<UI::BindData::SaveSlotData>> PersistManager::GetSaveSlotSummary() const {
    std::map<int, std::optional<UI::BindData::SaveSlotData>> summaries;
    std::error_code ec;
    // increment(ec) stands in for ++, which could throw. An error ends the loop, and the slots
    // gathered so far are returned.
    for (fs::directory_iterator it(saveFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError)) continue;
        std::optional<int> slot = SlotNumberOf(it->path().filename().string());
        if (!slot) continue;
        summaries[*slot] = BaseTool::FileHandler::ReadFile<UI::BindData::SaveSlotData>(
            it->path() / std::string(saveSummaryFileName));
    }
    return summaries;
}

std::optional<std::string> PersistManager::GetValueByKey(std::string_view key) const {
    return BaseTool::GameDataUtil::GetValueByKey(gameData.keyValueData, key);
}

void PersistManager::SetValueByKey(std::string_view key, std::string_view value) {
    BaseTool::GameDataUtil::SetEntryValue(gameData.keyValueData, key, value);
    // This is a full save that gathers the participants again, so it must not be reached from a
    // participant's SaveData or LoadData: it would replace the list being walked.
    Save();
}

}  // namespace GameData::Persistent
