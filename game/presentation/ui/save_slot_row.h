#pragma once
// The row shared by the save and load screens: a copy of the screen's row template with a button
// and the children "LastPlayTime"/"Time" and "Money"/"Money" (text labels), "AutoSave" (mark),
// "Slot" (the slot's name and number) and "Empty" (shown on a slot without a save).
#include <functional>
#include <optional>

#include "engine/core/game_object.h"
#include "game/gamedata/save_slot_data.h"

namespace UI::BindData {

// Copies the template at the screen's position as the screen's last child; the labels show the
// summary, or give way to the "Empty" label when there is none; the automatic slot 0 carries no
// number (its "AutoSave" mark names it); a click runs onClick.
engine::GameObject* MakeSaveSlotRow(engine::GameObject* rowTemplate, engine::GameObject* screen, int slot,
                                    const std::optional<SaveSlotData>& summary, std::function<void()> onClick);

}  // namespace UI::BindData
