#pragma once
// The on-screen interact button: hidden from its first run until an interaction or dialogue zone
// shows it. The object must be active when the scene starts, so that it registers as the current
// instance before it hides itself.
#include "game/framework/singleton_mono.h"

class UIButtonInteract : public BaseTool::SingletonMono<UIButtonInteract> {
public:
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void SetVisible(bool visible);

    void Start() override;
};
