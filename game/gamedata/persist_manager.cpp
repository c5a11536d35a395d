/*
 * Moves the game's state between the scene's participants and the numbered slot folders through
 * one shared record, gameData. A save lets each participant write into gameData, stamps the time
 * and hands the record to WriteSlot, which puts it on disk in a fixed order of steps. A load
 * replaces gameData first and then lets the participants read from it. Participants are collected
 * afresh for each save or load. Listing the slots reads the full records as well as the summaries,
 * so it can also repair a summary.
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
    std::vector<IPersistentData*>& targets;
    ~TargetsReleaser() { targets.clear(); }
};

std::optional<int> SlotNumberOf(const std::string& folderName) {
    int slot = 0;
    // from_chars stops at the first character that is no digit, so "12a" gives 12 but ends short
    // of the name and is refused. "007" gives 7, which prints back as "7" and is refused too. A
    // number too large for int sets ec.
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
    fs::create_directories(saveFolder, ec);
    // A folder that cannot be made must not stop the game: every save then reports its write error.
    if (ec) engine::Log::Error("Cannot create the save folder " + saveFolder + "\n" + ec.message());
    // Needs saveFolder, from which GetFilePath builds the path.
    ContinuePath = GetFilePath(autoSaveSlot);
    engine::Log::Info(saveFolder);
    engine::Log::Info(ContinuePath);
}

void PersistManager::FindParticipants() {
    persistentTargets = participantFinder ? participantFinder() : std::vector<IPersistentData*>{};
    // Null entries go before the sort, because its comparison calls a method on each pointer.
    std::erase(persistentTargets, nullptr);
    // Stable, so participants with equal sort values, such as the default 0, keep the order the
    // finder gave them.
    std::stable_sort(persistentTargets.begin(), persistentTargets.end(),
                     [](IPersistentData* a, IPersistentData* b) { return a->PersistenceSort() < b->PersistenceSort(); });
}

bool PersistManager::Save() { return Save(autoSaveSlot); }

// doing is the verb for the error line: slot 4 with "write" logs "Cannot write save slot 4: the
// slots are 0 to 3".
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
        // Declared before the list is filled, so the list is emptied even if a participant throws.
        // The inner block ends here on purpose: no scene pointers are held during the file work.
        TargetsReleaser release{persistentTargets};
        FindParticipants();
        // gameData is not reset beforehand, so whatever no participant overwrites is carried into
        // this save.
        for (IPersistentData* target : persistentTargets) target->SaveData(gameData);
    }
    gameData.lastUpdate = FormatSaveTime(localClock ? localClock() : CurrentLocalTime());
    engine::Log::Info(saveFolder);
    return WriteSlot(slot);
}

bool PersistManager::WriteSlot(int slot) const {
    using BaseTool::FileHandler;
    const fs::path data = GetFilePath(slot), summary = GetFilePath(slot, saveSummaryFileName);
    // Both texts are made before any step on the disk, so a record that cannot be turned into text
    // leaves the slot's files untouched.
    std::optional<std::string> dataText = FileHandler::RecordText(data, gameData);
    std::optional<std::string> summaryText = FileHandler::RecordText(summary, SummaryOf(gameData));
    if (!dataText || !summaryText || !FileHandler::CreateFolderFor(data)) return false;
    auto step = [](std::size_t index) {
        if (saveStepHook) saveStepHook(kSaveSteps[index]);
    };
    // Errors are ignored because either temporary may not exist yet when a step fails.
    auto dropTemporaries = [&] {
        std::error_code ignored;
        fs::remove(FileHandler::TemporaryPath(data), ignored);
        fs::remove(FileHandler::TemporaryPath(summary), ignored);
    };
    step(0);
    if (!FileHandler::WriteTemporary(data, *dataText)) return false;
    step(1);
    if (!FileHandler::WriteTemporary(summary, *summaryText)) return dropTemporaries(), false;
    // The old summary is kept in memory, to be put back should the record fail to take its place.
    std::optional<std::string> oldSummary = FileHandler::ReadFile(summary);
    step(2);
    // The order matters: if the old summary says 50 money and the new record 80, renaming the data
    // first and stopping there would list 80 as 50. With the summary gone first, a stop leaves a
    // gap that SlotSummary fills.
    if (!FileHandler::RemoveDurably(summary)) return dropTemporaries(), false;
    step(3);
    if (!FileHandler::CommitTemporary(data)) {
        dropTemporaries();
        // The result is not checked, since SlotSummary can rebuild a summary that did not get
        // back.
        if (oldSummary) FileHandler::WriteFile(summary, *oldSummary);
        return false;
    }
    step(4);
    // The record is saved; a summary that fails here is rebuilt from it when the slots are listed.
    FileHandler::CommitTemporary(summary);
    return true;
}

// Serves both the writing and the check in SlotSummary. If the text made here changes, stored
// summaries no longer match and are rewritten at the next listing.
UI::BindData::SaveSlotData PersistManager::SummaryOf(const PersistentData& record) {
    return UI::BindData::SaveSlotData(record.lastUpdate, std::to_string(record.playerData.money));
}

bool PersistManager::Load() { return Load(autoSaveSlot); }

bool PersistManager::Load(int slot) {
    if (!ValidSlot(slot, "read")) return false;
    ClearLeftovers(slot);
    std::optional<PersistentData> read = BaseTool::ReadRecordKeepingBadCopy<PersistentData>(GetFilePath(slot));
    if (!read) {
        gameData = PersistentData{};
        // Participants are not called after a failed read, so they keep the state they had, while
        // gameData is already fresh.
        return false;
    }
    gameData = std::move(*read);
    TargetsReleaser release{persistentTargets};
    FindParticipants();
    for (IPersistentData* target : persistentTargets) target->LoadData(gameData);
    return true;
}

// Resets the record in memory; the slot files stay.
void PersistManager::ClearData() { gameData = PersistentData{}; }

std::string PersistManager::GetFilePath(int slot) const { return GetFilePath(slot, saveFileName); }

std::string PersistManager::GetFilePath(int slot, std::string_view fileName) const {
    return (fs::path(saveFolder) / std::to_string(slot) / fileName).string();
}

bool PersistManager::HasContinueData() const { return HasData(autoSaveSlot); }

// Unlike ValidSlot this refuses a bad number without a log line. A size above 0 does not prove
// that the record can be read; Load finds that out.
bool PersistManager::HasData(int slot) const {
    if (slot < 0 || slot >= slotCount) return false;
    std::error_code ec;
    std::uintmax_t size = fs::file_size(GetFilePath(slot), ec);
    return !ec && size > 0;
}

std::map<int, std::optional<UI::BindData::SaveSlotData>> PersistManager::GetSaveSlotSummary() const {
    std::map<int, std::optional<UI::BindData::SaveSlotData>> summaries;
    std::error_code ec;
    // The error_code forms report a missing or unreadable folder instead of throwing; the listing
    // then ends with the slots found so far.
    for (fs::directory_iterator it(saveFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError)) continue;
        std::optional<int> slot = SlotNumberOf(it->path().filename().string());
        if (!slot) continue;
        // The number is not held against slotCount, so a folder named "7" gets an entry too.
        summaries[*slot] = SlotSummary(*slot, it->path());
    }
    return summaries;
}

std::optional<UI::BindData::SaveSlotData> PersistManager::SlotSummary(int slot, const fs::path& folder) const {
    using BaseTool::FileHandler;
    BaseTool::RecordRead<PersistentData> record = FileHandler::ReadRecord<PersistentData>(folder / std::string(saveFileName));
    const fs::path summaryPath = folder / std::string(saveSummaryFileName);
    // A missing summary is what a kill between the two renames leaves; it is no failure to log.
    std::error_code ec;
    const bool present = fs::exists(fs::symlink_status(summaryPath, ec));
    std::optional<UI::BindData::SaveSlotData> stored =
        present ? FileHandler::ReadFile<UI::BindData::SaveSlotData>(summaryPath) : std::nullopt;
    if (record.status == BaseTool::ReadStatus::Missing) return std::nullopt;  // nothing there to load
    // A record that is there but does not read keeps its row as its summary has it: the player sees
    // the slot is taken (loading it says it cannot be read) rather than an empty slot to write over.
    if (!record.record) return stored;
    UI::BindData::SaveSlotData fromData = SummaryOf(*record.record);
    if (stored && *stored == fromData) return stored;
    engine::Log::Warning("The summary of save slot " + std::to_string(slot) + " " +
                         (!present ? "is missing" : stored ? "does not match its data" : "cannot be read") +
                         "; it is rebuilt from " + (folder / std::string(saveFileName)).string());
    // If the write back fails, the caller still gets the rebuilt summary and the next listing
    // tries again.
    if (std::optional<std::string> text = FileHandler::RecordText(summaryPath, fromData))
        FileHandler::WriteFile(summaryPath, *text);
    return fromData;
}

std::optional<std::string> PersistManager::GetValueByKey(std::string_view key) const {
    return BaseTool::GameDataUtil::GetValueByKey(gameData.keyValueData, key);
}

// Runs a full save, so the participants write their state too. The value is put into gameData
// before they run.
void PersistManager::SetValueByKey(std::string_view key, std::string_view value) {
    BaseTool::GameDataUtil::SetEntryValue(gameData.keyValueData, key, value);
    Save();
}

}  // namespace GameData::Persistent
