/*
 * Start and the registered Open method both end in one UIManager call, where an empty text selects
 * the overload that takes the type alone.
 */
#include "game/presentation/ui/panel_opener.h"

#include "engine/reflect/registry.h"
#include "game/presentation/ui/ui_manager.h"

void PanelOpener::Start() {
    if (openAtStart) Open();
}

void PanelOpener::Open() {
    if (text.empty())
        UIManager::instance().Open(type);
    else
        UIManager::instance().Open(type, text);
}

MIMIC_REGISTER(PanelOpener) {
    type.field("type", &PanelOpener::type)
        .field("openAtStart", &PanelOpener::openAtStart)
        .field("text", &PanelOpener::text)
        .method("Open", &PanelOpener::Open);
}
