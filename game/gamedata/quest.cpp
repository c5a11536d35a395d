/*
 * Builds a newly accepted quest, giving each target a same-named counter at 0.
 */
#include "game/gamedata/quest.h"

Quest::Quest(const QuestDefine& definition) : questDefine(definition) {
    conditions.reserve(definition.conditions.size());
    for (const QuestCondition& target : definition.conditions) conditions.push_back({target.name, 0});
}
