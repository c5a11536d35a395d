#pragma once
// The load screen: one row per slot with a readable summary (slot 0 marked as the automatic
// save), built when the screen first starts. A click reads that slot and enters the game; a slot
// whose record cannot be read keeps the player on the screen.
#include <map>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "game/gamedata/save_slot_data.h"

namespace UI::BindData {

class UIBindLoadFile : public engine::Component {
public:
    engine::Ref<engine::GameObject> saveSlotTemplate;
    std::string ContinueGameScene;
    std::map<int, std::optional<SaveSlotData>> _datas;

    void Start() override;
    void InitSlot();
    void ReadSaveFile();
    void LoadGame(int slot);
};

}  // namespace UI::BindData
