#pragma once
// The scene's dialogue view: a box with the speaker, the line and a continue button (selected, so
// a submit moves on), or one button per choice (the first selected). Speakers, lines and choices
// that are text paths ("Story/ElderHello") show the current language's entry; other texts show as
// written. The component sits on an active object and switches its `box` on and off.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_batch.h"
#include "engine/story/dialogue_runner.h"
#include "engine/story/dialogue_view.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class DialoguePanel : public engine::story::DialogueView {
public:
    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::ui::Text> speakerText;
    engine::Ref<engine::ui::Text> lineText;
    engine::Ref<engine::ui::Button> continueButton;
    engine::Ref<engine::GameObject> choiceList;
    std::string choiceButtonKey = "UIBranchButton";

    void ShowLine(engine::story::DialogueRunner& runner, const std::string& speaker, const std::string& text) override;
    void ShowChoices(engine::story::DialogueRunner& runner, const std::vector<std::string>& texts) override;
    void CloseDialogue(engine::story::DialogueRunner& runner) override;
    // The continue button's click.
    void Continue();

    void Awake() override;
    void OnDestroy() override;

    // A text path's entry in the current language, else the text itself.
    static std::string Localised(const std::string& text);

private:
    void ClearChoices();
    void Select(engine::GameObject* o);
    engine::Ref<engine::story::DialogueRunner> runner_;
    std::shared_ptr<engine::AssetBatch> _loadHandle;
    std::vector<engine::Ref<engine::GameObject>> choices_;
};
