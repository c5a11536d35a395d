/*
 * Fires event lists on start, enable, disable or destroy, or when a counter reaches its need. The
 * delayed cases pass the method name "Excute" as a string, so renaming that method means changing
 * the string too.
 */
#include "game/dungeon/encounters/life_triggers.h"

#include <climits>

#include "engine/reflect/registry.h"

void StartTrigger::Start() {
    // Only a delay of exactly 0 fires at once; a negative one also goes through Invoke.
    if (delaySeconds != 0)
        Invoke("Excute", delaySeconds);
    else
        trigger.Invoke();
}
void StartTrigger::Excute() { trigger.Invoke(); }

void EnableTrigger::OnEnable() {
    if (delaySeconds != 0)
        Invoke("Excute", delaySeconds);
    else
        trigger.Invoke();
}
void EnableTrigger::OnDisable() { disableTrigger.Invoke(); }
void EnableTrigger::Excute() { trigger.Invoke(); }

void DestroyTrigger::OnDestroy() { trigger.Invoke(); }

void ConditionTrigger::FixCondition(int count) {
    // Saturating, so a long run of feeds cannot wrap the count around.
    long long next = static_cast<long long>(_curCount) + count;
    _curCount = static_cast<int>(next > INT_MAX ? INT_MAX : (next < INT_MIN ? INT_MIN : next));
    // With needCount 3, feeds of 2, 1 and 1 give counts of 2, 3 and 4 and fire on the second and
    // third. A negative feed can bring the count below the need again.
    if (_curCount >= needCount) trigger.Invoke();
}

MIMIC_REGISTER(StartTrigger) {
    type.field("delaySeconds", &StartTrigger::delaySeconds)
        .field("trigger", &StartTrigger::trigger)
        .method("Excute", &StartTrigger::Excute);
}
MIMIC_REGISTER(EnableTrigger) {
    type.field("delaySeconds", &EnableTrigger::delaySeconds)
        .field("trigger", &EnableTrigger::trigger)
        .field("disableTrigger", &EnableTrigger::disableTrigger)
        .method("Excute", &EnableTrigger::Excute);
}
MIMIC_REGISTER(DestroyTrigger) { type.field("trigger", &DestroyTrigger::trigger); }
MIMIC_REGISTER(ConditionTrigger) {
    type.field("needCount", &ConditionTrigger::needCount)
        .field("trigger", &ConditionTrigger::trigger)
        .field("_curCount", &ConditionTrigger::_curCount)
        .method("FixCondition", &ConditionTrigger::FixCondition);
}
