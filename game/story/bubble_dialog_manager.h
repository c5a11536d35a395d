#pragma once
// Speech bubbles over objects, outside the cut-scenes: a copy of the bubble template under its
// parent shows the whole text at once, closes after delayCloseTime + oneTextAddTime per UTF-16 code
// unit of the text (game time), pops out and is destroyed. Callers reach the scene's manager through
// `instance`; without a manager in the scene they do nothing.
#include <memory>
#include <string>

#include "engine/assets/template.h"
#include "engine/routine/routine.h"
#include "engine/ui/text.h"
#include "game/framework/singleton_mono.h"

class BubbleDialogManager : public BaseTool::SingletonMono<BubbleDialogManager> {
public:
    // The bubble template: a root with a canvas, under it the body with a UIPopEffect, under that
    // the text label; optionally a line drawer anywhere under the root.
    std::shared_ptr<engine::Template> dialogPrefab;
    engine::Vec3 defaultOffset{0, 1.5f, 0};
    float delayCloseTime = 2.0f;
    float oneTextAddTime = 0.1f;

    // The bubble's root, or none (with an error line) when there is no parent, no template or the
    // template has no text label; a copy that could not be used is destroyed.
    engine::GameObject* createDialog(const std::string& text, engine::Vec3 offset, engine::GameObject* parent);
    engine::GameObject* createDialog(const std::string& text, engine::GameObject* parent);

    // Seconds a bubble with this text stays open before its pop-out.
    float OpenSeconds(const std::string& text) const;

private:
    engine::Routine BubbleLife(engine::Ref<engine::GameObject> root, engine::Ref<engine::ui::Text> label,
                               std::string text);
};
