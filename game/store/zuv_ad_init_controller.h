#pragma once
// Starts the advertising SDK when it first starts.
#include "engine/core/component.h"

class ZuvAdInitController : public engine::Component {
protected:
    void Start() override;
};
