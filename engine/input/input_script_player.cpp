/*
 * Starts the input script named in the component's field when it awakes; an empty name starts
 * nothing.
 */
#include "engine/input/input_script_player.h"

#include "engine/input/input_script.h"
#include "engine/reflect/registry.h"

namespace engine::input {

void InputScriptPlayer::Awake() {
    if (!script.empty()) InputScript::PlayFile(script);
}

MIMIC_REGISTER(InputScriptPlayer) { type.field("script", &InputScriptPlayer::script); }

}  // namespace engine::input
