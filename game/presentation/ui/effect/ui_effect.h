#pragma once
// The one-operation effect of image fades (not the panel effect of the same name).
namespace UI::Effect {

class UIEffect {
public:
    virtual ~UIEffect() = default;
    virtual void Action() = 0;
};

}  // namespace UI::Effect
