#pragma once
// The scene's dialogue view: a component that shows a running graph's lines and choices as they
// come (raw texts: a view may treat them as text-table paths). It answers through the runner:
// Continue() once the player moves past a line, Choose(index) once a choice is picked.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine::story {

class DialogueRunner;

class DialogueView : public Component {
public:
    virtual void ShowLine(DialogueRunner& runner, const std::string& speaker, const std::string& text) = 0;
    virtual void ShowChoices(DialogueRunner& runner, const std::vector<std::string>& texts) = 0;
    // The graph ended or was stopped.
    virtual void CloseDialogue(DialogueRunner&) {}
};

}  // namespace engine::story
