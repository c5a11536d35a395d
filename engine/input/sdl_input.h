#pragma once
// Real input in a window: SDL keyboard, mouse, touch and game-controller events become device
// events and pointer events. Hooked into the render backend's event listeners at start-up.
union SDL_Event;

namespace engine::input {

void HandleSdlEvent(const SDL_Event& e);
// The control name of an SDL key ("a", "1", "space", "upArrow"...); empty for keys we do not name.
const char* KeyControlName(int sdlKeycode);

}  // namespace engine::input
