/*
 * Displays what a dialogue runner sends, either a line with a continue button or a set of choices,
 * and passes the player's answer back. ShowLine and ShowChoices remember the runner and discard
 * the previous choice buttons. Continue goes to the remembered runner, while each choice button
 * carries its own runner and index. CloseDialogue forgets the runner and hides the box; the
 * template loaded for the first choices is kept until the panel is destroyed.
 */
#include "game/story/dialogue_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "engine/ui/event_system.h"
#include "game/framework/Localization/language_manager.h"

using engine::story::DialogueRunner;

std::string DialoguePanel::Localised(const std::string& text) {
    // Without a slash the text is shown literally. A path with no entry is shown as it is, so
    // "Table/Key" appears on screen instead of an empty line.
    if (text.find('/') == std::string::npos) return text;
    std::string entry = LanguageManager::instance().getTextByFullPath(text);
    return entry.empty() ? text : entry;
}

void DialoguePanel::Awake() {
    if (box) box->SetActive(false);
    if (continueButton) {
        // The listener is not removed later, so it holds a Ref: a button that outlives the panel
        // then does nothing when pressed.
        engine::Ref<DialoguePanel> self(this);
        continueButton->onClick.AddListener([self] {
            if (DialoguePanel* p = self.get()) p->Continue();
        });
    }
}

void DialoguePanel::OnDestroy() {
    if (_loadHandle && !_loadHandle->released()) _loadHandle->Release();
    _loadHandle.reset();
}

void DialoguePanel::Select(engine::GameObject* o) {
    if (auto* events = engine::ui::EventSystem::current()) events->SetSelectedGameObject(o);
}

void DialoguePanel::ClearChoices() {
    // Choices already destroyed elsewhere read as null and are skipped; the list is emptied in
    // either case.
    for (auto& c : choices_)
        if (engine::GameObject* o = c.get()) engine::Destroy(o);
    choices_.clear();
}

void DialoguePanel::ShowLine(DialogueRunner& runner, const std::string& speaker, const std::string& text) {
    runner_.reset(&runner);
    ClearChoices();
    if (box) box->SetActive(true);
    if (speakerText) speakerText->text = Localised(speaker);
    if (lineText) lineText->text = Localised(text);
    if (continueButton) {
        // Switched on again before it is selected, because ShowChoices hides it.
        continueButton->gameObject()->SetActive(true);
        Select(continueButton->gameObject());
    }
}

void DialoguePanel::ShowChoices(DialogueRunner& runner, const std::vector<std::string>& texts) {
    runner_.reset(&runner);
    ClearChoices();
    if (box) box->SetActive(true);
    if (continueButton) continueButton->gameObject()->SetActive(false);
    // The handle is kept even when the load fails, so the template is requested once per panel and
    // later calls use the same outcome.
    if (!_loadHandle) {
        _loadHandle = engine::AssetBatch::LoadByKey(choiceButtonKey);
        _loadHandle->WaitForCompletion();
    }
    std::shared_ptr<engine::Template> prefab = _loadHandle->allLoaded() ? _loadHandle->result() : nullptr;
    engine::GameObject* parent = choiceList ? choiceList.get() : gameObject();
    if (!prefab) {
        engine::Log::Error(gameObject()->path() + ": the choice button template '" + choiceButtonKey +
                           "' did not load; the dialogue cannot go on and ends");
        // The continue button is hidden by now and no choice can be made, so the player would be
        // stuck with an open box; the dialogue is ended instead.
        runner.StopDialogue();
        return;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        engine::GameObject* copy = engine::Instantiate(*prefab, parent);
        // A failed copy is skipped without renumbering: if the second of three fails, the other
        // two still send 0 and 2, which match their texts.
        if (!copy) continue;
        choices_.emplace_back(copy);
        if (auto* label = copy->GetComponentInChildren<engine::ui::Text>(true)) label->text = Localised(texts[i]);
        if (auto* button = copy->GetComponent<engine::ui::Button>()) {
            // Held by Ref because the button may be pressed after the runner is gone; the index is
            // captured by value, so each button keeps its own.
            engine::Ref<DialogueRunner> target(&runner);
            const int index = static_cast<int>(i);
            button->onClick.AddListener([target, index] {
                if (DialogueRunner* r = target.get()) r->Choose(index);
            });
        }
    }
    // The first button that was really made, which need not be the one for the first text.
    if (!choices_.empty()) Select(choices_.front().get());
}

void DialoguePanel::CloseDialogue(DialogueRunner&) {
    ClearChoices();
    // After this a late press of the continue button finds no runner and has no effect.
    runner_.reset();
    if (box) box->SetActive(false);
}

void DialoguePanel::Continue() {
    if (DialogueRunner* r = runner_.get()) r->Continue();
}

MIMIC_REGISTER(DialoguePanel) {
    type.field("box", &DialoguePanel::box)
        .field("speakerText", &DialoguePanel::speakerText)
        .field("lineText", &DialoguePanel::lineText)
        .field("continueButton", &DialoguePanel::continueButton)
        .field("choiceList", &DialoguePanel::choiceList)
        .field("choiceButtonKey", &DialoguePanel::choiceButtonKey)
        .method("Continue", &DialoguePanel::Continue);
}
