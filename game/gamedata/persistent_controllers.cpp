/*
 * Lets scene events reach the save record through small components. Money and ending calls go
 * through Record() to the one live record held by PersistManager, so they share state and nothing
 * reaches disk until a save runs. The registrations publish the methods by name, and the last
 * block gives PersistManager its way of finding save participants.
 */
#include "game/gamedata/persistent_controllers.h"

#include "engine/reflect/registry.h"
#include "game/gamedata/persist_manager.h"

namespace GameData::Persistent {
namespace {
PersistentData& Record() { return PersistManager::instance().gameData; }
}  // namespace

void AutoSaveController::AutoSave() { PersistManager::instance().Save(); }

// index counts from 0: with the default list, 0 marks "End1", 1 marks "End2", and 2 is ignored.
void PersistentEndController::CompleteEnd(int index) {
    auto& ends = Record().storyEnd;
    if (index < 0 || index >= static_cast<int>(ends.size())) return;
    ends[static_cast<std::size_t>(index)].value.assign(1, '1');  // "1": reached
}

bool PersistentMoneyController::CheckMoney() const { return Record().playerData.HasMoney(money); }
void PersistentMoneyController::addMoney(int amount) { Record().playerData.AddMoney(amount); }
void PersistentMoneyController::addMoney() { addMoney(money); }
void PersistentMoneyController::UseMoney(int amount) { Record().playerData.UseMoney(amount); }
// The balance is not checked here; an event that must not overspend asks CheckMoney first.
void PersistentMoneyController::UseMoney() { UseMoney(money); }

MIMIC_REGISTER(AutoSaveController) { type.method("AutoSave", &AutoSaveController::AutoSave); }
MIMIC_REGISTER(PersistentEndController) { type.method("CompleteEnd", &PersistentEndController::CompleteEnd); }
MIMIC_REGISTER(PersistentMoneyController) {
    using C = PersistentMoneyController;
    // The casts pick one overload each; a bare &C::addMoney would be ambiguous.
    type.field("money", &C::money)
        .query("CheckMoney", &C::CheckMoney)
        .method("addMoney", static_cast<void (C::*)(int)>(&C::addMoney))
        .method("addMoney", static_cast<void (C::*)()>(&C::addMoney))
        .method("UseMoney", static_cast<void (C::*)(int)>(&C::UseMoney))
        .method("UseMoney", static_cast<void (C::*)()>(&C::UseMoney));
}

// Every save participant of the loaded scenes, enabled or not, takes part in saves and loads.
[[maybe_unused]] const bool participantsWired = [] {
    // Stores a search, not its result, so each call looks at the objects present then.
    PersistManager::participantFinder = [] { return engine::GameObject::FindObjectsOfType<IPersistentData>(true); };
    return true;
}();

}  // namespace GameData::Persistent
