#pragma once
// The on-screen interact button: hidden from its first run until an interaction or dialogue zone
// shows it.
#include "engine/core/component.h"
#include "game/framework/singleton_mono.h"

class UIButtonInteract : public BaseTool::SingletonMono<UIButtonInteract> {
public:
    void Start() override { Hide(); }
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void SetVisible(bool visible);
};
