#pragma once
// The keys every screen answers, once a frame in the input phase (after the actions, before the
// interface's own navigation): "UI/Pause" (Escape, the pad's Start) and "UI/Cancel" (Escape, the
// pad's B) press the top panel's cancel button, or outside panels the screen's way out; with
// neither, the pause key is left to the scene's PauseMenuKey. A press that opened a panel in the
// same frame (the skip question of a cut-scene) does not close it, and a list that is open (a
// drop-down) takes the cancel itself. A key that finds nothing selected selects the top menu's
// default control (its UIDefaultSelect's pick) instead of doing nothing.
#include "engine/core/game_object.h"

namespace PanelKeys {
// Whether the pause key was pressed this frame and nothing has used the press yet.
bool PausePressedUnused();
void UsePress();
// The control a key selects when nothing is: the default of the panel or list in focus, else of
// the menu drawn on top in the scene; none in play, where no menu shows.
engine::GameObject* DefaultSelection();
// Runs the keys now (the loop does it once a frame).
void Process();
}  // namespace PanelKeys
