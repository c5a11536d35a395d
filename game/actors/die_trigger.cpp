/*
 * Registers the event and its trigger under names data can use.
 */
#include "game/actors/die_trigger.h"

namespace Combat {
MIMIC_REGISTER(DieTrigger) {
    type.field("OnHappen", &DieTrigger::OnHappen).method("Trigger", &DieTrigger::Trigger);
}
}  // namespace Combat
