#pragma once
// Owner of the current save record and of the four save slots (0 automatic, 1 to 3 manual):
// saveData/<slot>/data.dat holds the record, saveData/<slot>/summary.dat its summary.
#include <ctime>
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

    bool Save();
    // Writes data.dat and, only once that succeeded, summary.dat. False when the record was not written.
    // Temporary files a killed save left in the slot are removed first (a load does the same).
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
    // Every slot folder under saveData, by number; a folder without a readable summary maps to none.
    std::map<int, std::optional<UI::BindData::SaveSlotData>> GetSaveSlotSummary() const;

    std::optional<std::string> GetValueByKey(std::string_view key) const;
    // Sets the world flag and saves slot 0 at once.
    void SetValueByKey(std::string_view key, std::string_view value);

private:
    PersistManager();
    ~PersistManager() = default;
    void FindParticipants();
    bool ValidSlot(int slot, std::string_view doing) const;
    void ClearLeftovers(int slot) const;
};

}  // namespace GameData::Persistent
