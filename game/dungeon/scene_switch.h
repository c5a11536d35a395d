#pragma once
// Small scene-switch helpers: hand the hero to another component's named field once it exists,
// load a save slot at start, return to the start menu from a button, load a scene from data.
#include <string>

#include "engine/core/component.h"
#include "engine/routine/routine.h"
#include "engine/ui/button.h"

class SetPlayer : public engine::Component {
public:
    engine::Ref<engine::Component> target;
    std::string fieldName;
    engine::Ref<engine::GameObject> _player;

protected:
    void Start() override;

private:
    engine::Routine WaitForHero();
};

class AutoLoadController : public engine::Component {
public:
    int slot = 0;

protected:
    void Start() override;
};

class BackStartMenu : public engine::Component {
public:
    std::string sceneName;
    engine::Ref<engine::ui::Button> button;

    void Back();

protected:
    void Start() override;
};

namespace SceneSwitch {

class SceneLoadHandler : public engine::Component {
public:
    float delay = 0;  // seconds of real time
    void LoadScene(std::string sceneName);

private:
    engine::Routine LoadLater(std::string sceneName);
};

}  // namespace SceneSwitch
