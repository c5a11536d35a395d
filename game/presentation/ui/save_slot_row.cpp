/*
 * Builds one row of a slot list from a template and fills it from an optional summary. Without a
 * copy of the template the result is null; a missing label or button only logs a warning, and the
 * rest of the row is still built.
 */
#include "game/presentation/ui/save_slot_row.h"

#include "engine/core/log.h"
#include "engine/scene/scene_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/framework/Localization/language_manager.h"

namespace UI::BindData {

namespace {
// Returns null after the warning, so callers test the result before writing to it.
engine::ui::Text* Label(engine::GameObject* row, const char* path) {
    engine::GameObject* o = row->Find(path);
    engine::ui::Text* label = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    if (!label) engine::Log::Warning(row->path() + ": the save slot row has no label " + path);
    return label;
}
}  // namespace

engine::GameObject* MakeSaveSlotRow(engine::GameObject* rowTemplate, engine::GameObject* screen, int slot,
                                    const std::optional<SaveSlotData>& summary, std::function<void()> onClick) {
    engine::GameObject* row = engine::Instantiate(rowTemplate, screen->position(), 0, screen);
    if (!row) return nullptr;
    // The row is already a child of the screen here, so it is counted: as the fourth child it gets
    // index 3.
    row->SetSiblingIndex(screen->childCount() - 1);
    engine::ui::Text* time = Label(row, "LastPlayTime/Time");
    engine::ui::Text* money = Label(row, "Money/Money");
    if (summary) {
        if (time) time->text = summary->lastUpdateTime;
        if (money) money->text = summary->money;
    } else {
        // Hides the whole groups, not just the value labels inside them.
        for (const char* name : {"LastPlayTime", "Money"})
            if (engine::GameObject* o = row->Find(name)) o->SetActive(false);
    }
    // Set in both cases, so the state the template was left in does not matter.
    if (engine::GameObject* empty = row->Find("Empty")) empty->SetActive(!summary);
    if (engine::ui::Text* number = Label(row, "Slot"))
        number->text = slot == 0 ? "" : LanguageManager::instance().getTextByFullPath("UI/Slot") + " " + std::to_string(slot);
    if (auto* button = row->GetComponent<engine::ui::Button>())
        button->onClick.AddListener(std::move(onClick));
    else
        engine::Log::Warning(row->path() + ": the save slot row has no button");
    return row;
}

}  // namespace UI::BindData
