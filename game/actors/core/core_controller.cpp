/*
 * Rebuilds the list that GetCoreComponent searches when the object wakes; without children, the
 * list and listed() stay untouched.
 */
#include "game/actors/core/core_controller.h"

#include "engine/reflect/registry.h"

namespace Core {

void CoreController::Awake() {
    if (gameObject()->childCount() == 0) return;
    _coreComponents.clear();
    for (ICoreComponent* c : gameObject()->GetComponentsInChildren<ICoreComponent>(false)) _coreComponents.emplace_back(c);
    _listed = true;
}

MIMIC_REGISTER(CoreController) {}

}  // namespace Core
