#pragma once
// Shows (or hides) its interface object only in chosen scenes: the first listed name that matches
// the active scene's name (contained in it, or equal to it) sets the object's state to isShow. When
// it first runs it hides its object, then applies the rule, so the object stays hidden in every
// scene its list does not name.
#include <string>
#include <vector>

#include "engine/core/component.h"

class UIShowHideByScene : public engine::Component {
public:
    std::vector<std::string> showSceneNames;
    bool contentName = false;
    bool isShow = true;

    // Applies the rule; an empty list or no matching name changes nothing.
    void Show();

    void Start() override;
};
