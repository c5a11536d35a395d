#pragma once
// Plays an input script (see input_script.h) when its scene loads: the test scenes' way of
// driving themselves in headless runs.
#include <string>

#include "engine/core/component.h"

namespace engine::input {

class InputScriptPlayer : public Component {
public:
    std::string script;  // path under the data folder
    void Awake() override;
};

}  // namespace engine::input
