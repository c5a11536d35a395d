#pragma once
// The save screen: one row per manual slot 1 to 3, built when the screen first starts from the
// summaries on disk. A click clears the record's spawn-point name, writes the record into that
// slot and closes the screen; a failed write leaves the screen open.
#include <map>
#include <optional>

#include "engine/core/component.h"
#include "game/gamedata/save_slot_data.h"

namespace UI::BindData {

class UIBindSaveFile : public engine::Component {
public:
    engine::Ref<engine::GameObject> saveSlotTemplate;
    std::map<int, std::optional<SaveSlotData>> _datas;

    void Start() override;
    void InitSlot();
    void ReadSaveFile();
    void SaveGame(int slot);
};

}  // namespace UI::BindData
