#include "game/presentation/ui/pause_menu_key.h"

#include "engine/reflect/registry.h"
#include "game/presentation/ui/panel_keys.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/story/story_manager.h"

void PauseMenuKey::Update() {
    // The same press may have closed a panel or pressed a screen's way out in the input phase.
    if (!PanelKeys::PausePressedUnused()) return;
    if (UIManager* panels = UIManager::existing(); panels && panels->getTopUI()) return;
    if (StoryManager* story = StoryManager::instance.get(); story && story->isShowing) return;
    PanelKeys::UsePress();
    UIManager::instance().Open(panel);
}

MIMIC_REGISTER(PauseMenuKey) { type.field("panel", &PauseMenuKey::panel); }
