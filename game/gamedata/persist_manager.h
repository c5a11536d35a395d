#pragma once
// Owner of the current save record and of the four save slots (0 automatic, 1 to 3 manual):
// saveData/<slot>/data.dat holds the record, saveData/<slot>/summary.dat its summary.
#include <array>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/singleton.h"
#include "game/gamedata/ipersistent_data.h"
#include "game/gamedata/persistent_data.h"
#include "game/gamedata/save_slot_data.h"

namespace GameData::Persistent {

class PersistManager : public BaseTool::Singleton<PersistManager> {
    friend class BaseTool::Singleton<PersistManager>;

public:
    static constexpr std::string_view saveFileName = "data.dat";
    static constexpr std::string_view saveSummaryFileName = "summary.dat";
    static constexpr int autoSaveSlot = 0;
    static constexpr int slotCount = 4;  // slots 0 to 3; any other number is refused with an error line
    // Set when the manager is created, from the persistent data folder.
    inline static std::string saveFolder;
    inline static std::string ContinuePath;

    // The scene's save participants (every IPersistentData component, enabled or not). Empty until
    // the scene layer wires it; no participant then takes part.
    using ParticipantFinder = std::function<std::vector<IPersistentData*>()>;
    inline static ParticipantFinder participantFinder;
    // The local time stamped on each save; empty means the system clock. Tests set a fixed time.
    using LocalClock = std::function<std::tm()>;
    inline static LocalClock localClock;

    PersistentData gameData;
    // The participants of the save or load under way; emptied when it returns, since they are
    // scene components that may go at any frame.
    std::vector<IPersistentData*> persistentTargets;

    // A save's steps on the disk, in order. Both files are first written beside themselves, then the
    // old summary goes and the two are put in place: a kill at any step leaves either the old pair,
    // or a data.dat without a summary (rebuilt from it when the slots are listed), or the new pair;
    // never a summary that tells another story than its data.dat.
    static constexpr std::array<std::string_view, 5> kSaveSteps = {
        "write data.dat.tmp", "write summary.dat.tmp", "remove summary.dat", "rename data.dat", "rename summary.dat"};
    // Called before each step with its name; tests stop a save there as a kill would.
    inline static std::function<void(std::string_view step)> saveStepHook;

    bool Save();
    // Writes data.dat and summary.dat through the steps above. False when the record was not
    // written; the slot then holds what it held before. Temporary files a killed save left in the
    // slot are removed first (a load does the same).
    bool Save(int slot);
    bool Load();
    // False when the slot held no usable record; the current record is then a new one.
    bool Load(int slot);
    void ClearData();

    std::string GetFilePath(int slot) const;
    std::string GetFilePath(int slot, std::string_view fileName) const;
    bool HasContinueData() const;
    // A data.dat with something in it (an empty one is a write cut short).
    bool HasData(int slot) const;
    // Every slot folder under saveData, by number; a slot without data.dat maps to none. A slot's
    // summary is what its data.dat says: a summary.dat that is missing, unreadable or out of step
    // with it is rebuilt from the data (and written back). A data.dat that is there but does not
    // read keeps whatever its summary.dat says (none when that does not read either).
    std::map<int, std::optional<UI::BindData::SaveSlotData>> GetSaveSlotSummary() const;

    std::optional<std::string> GetValueByKey(std::string_view key) const;
    // Sets the world flag and saves slot 0 at once.
    void SetValueByKey(std::string_view key, std::string_view value);

private:
    PersistManager();
    ~PersistManager() = default;
    void FindParticipants();
    bool ValidSlot(int slot, std::string_view doing) const;
    bool WriteSlot(int slot) const;
    static UI::BindData::SaveSlotData SummaryOf(const PersistentData& record);
    std::optional<UI::BindData::SaveSlotData> SlotSummary(int slot, const std::filesystem::path& folder) const;
    void ClearLeftovers(int slot) const;
};

}  // namespace GameData::Persistent
