/*
 * Builds a column of choice buttons from rows of data and gives the first live one the selection.
 * Awake loads the button template and waits for it, then initBranch copies it for each row, labels
 * the copy and ties its press to the row's event list. StartFocus runs after building and when the
 * list is enabled again. The reader at the end turns scene data into rows and reports keys it does
 * not know.
 */
#include "game/story/branch_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_builder.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/Localization/localization_text.h"
#include "game/presentation/ui/ui_manager.h"

namespace {
// Takes a Ref because the list may be destroyed during the frame it waits; it is looked up again
// afterwards.
engine::Routine FocusFirst(engine::Ref<BranchTrigger> owner) {
    co_await engine::NextFrame{};
    BranchTrigger* list = owner.get();
    if (!list || list->buttons.empty()) co_return;
    auto* events = engine::ui::EventSystem::current();
    if (!events) co_return;
    // Cleared first, so that no earlier selection remains if none of the buttons is alive any
    // more.
    events->SetSelectedGameObject(nullptr);
    for (auto& b : list->buttons)
        if (engine::ui::Button* button = b.get()) {
            events->SetSelectedGameObject(button->gameObject());
            break;
        }
}
}  // namespace

void BranchTrigger::Awake() {
    _loadHandle = engine::AssetBatch::LoadByKey(buttonPath);
    // Blocks until the load ends, so that the buttons can be built within this same call.
    _loadHandle->WaitForCompletion();
    buttonPrefab = _loadHandle->allLoaded() ? _loadHandle->result() : nullptr;
    buttons.clear();
    if (!buttonPrefab) {
        engine::Log::Error(gameObject()->path() + ": the choice button template '" + buttonPath + "' did not load; no buttons");
        return;
    }
    initBranch();
}

void BranchTrigger::OnEnable() {
    // For a list that is shown again. Before Awake there are no buttons to select, and initBranch
    // starts the focus itself.
    if (!branchs.empty() && hasAwoken()) StartFocus();
}

void BranchTrigger::OnDestroy() {
    // The handle is a public member, so it may have been released already; the test avoids a
    // second release.
    if (_loadHandle && !_loadHandle->released()) _loadHandle->Release();
    _loadHandle.reset();
}

void BranchTrigger::initBranch() {
    if (branchs.empty() || !buttonPrefab) return;
    for (const BranchRow& row : branchs) {
        engine::GameObject* copy = engine::Instantiate(*buttonPrefab, gameObject());
        // The button has to sit on the template's root object, while the label may be anywhere
        // below it, even inactive.
        auto* button = copy ? copy->GetComponent<engine::ui::Button>() : nullptr;
        if (!button) {
            engine::Log::Error(gameObject()->path() + ": the choice button template '" + buttonPath + "' has no button");
            if (copy) engine::Destroy(copy);
            // Stops at the first failure, since the other rows would copy the same template and
            // fail the same way.
            return;
        }
        // Cuts after the last slash: "Story/Ask/Yes" names the copy "Yes", and a text without a
        // slash is used whole.
        auto slash = row.text.rfind('/');
        copy->setName(slash == std::string::npos ? row.text : row.text.substr(slash + 1));
        if (auto* label = copy->GetComponentInChildren<engine::ui::Text>(true)) Label(label, row.text);
        // The listener owns this copy, so a press does not depend on the row, which goes away if
        // branchs is changed later.
        engine::EventList trigger = row.trigger;
        button->onClick.AddListener([trigger]() mutable { trigger.Invoke(); });
        buttons.emplace_back(button);
        if (row.isTpCurrentScene)
            if (auto* image = copy->GetComponent<engine::ui::Image>()) image->color = tint;
    }
    StartFocus();
}

void BranchTrigger::Label(engine::ui::Text* label, const std::string& text) {
    // A slash is what marks a text path, so a literal text that contains one is looked up too and
    // ends in the fallback below.
    if (text.find('/') == std::string::npos) {
        label->text = text;
        return;
    }
    // A text path: shown in the current language, and again after each change of language.
    std::string shown = LanguageManager::instance().getTextByFullPath(text);
    if (shown.empty()) {
        engine::Log::Warning(gameObject()->path() + ": the choice text \"" + text +
                             "\" is in no text table; shown as it is");
        label->text = text;
        return;
    }
    label->text = shown;
    // Reuses a component the template may already carry, so that a label does not get two. It is
    // added only for a path that was found; literal and fallback texts get none here.
    auto* localized = label->gameObject()->GetComponent<LocalizationText>();
    if (!localized) localized = label->gameObject()->AddComponent<LocalizationText>();
    localized->path = text;
}

void BranchTrigger::StartFocus() { StartRoutine(FocusFirst(engine::Ref<BranchTrigger>(this))); }

void BranchTrigger::Refresh() {
    // Runs from the back because erasing shifts the later entries: removing index 2 of five moves
    // 3 and 4, which are already checked. Counting upwards would skip the entry that slides into
    // the gap.
    for (std::size_t i = buttons.size(); i-- > 0;)
        if (!buttons[i]) buttons.erase(buttons.begin() + static_cast<std::ptrdiff_t>(i));
}

void BranchTrigger::close() { UIManager::instance().Close(UIType::Empty); }

MIMIC_REGISTER(BranchTrigger) {
    type.field("branchs", &BranchTrigger::branchs)
        .field("buttonPath", &BranchTrigger::buttonPath)
        .method("initBranch", &BranchTrigger::initBranch)
        .method("Refresh", &BranchTrigger::Refresh)
        .method("close", &BranchTrigger::close);
}

namespace engine {
void FieldIO<BranchRow>::Read(BranchRow& f, const Json& j, LoadContext& ctx) {
    // A row of the wrong kind is reported and left with the values it had.
    if (!j.is_object()) {
        ctx.Error("a choice row must be an object {\"text\", \"trigger\", \"isTpCurrentScene\"}");
        return;
    }
    f.text = j.value("text", std::string());
    f.isTpCurrentScene = j.value("isTpCurrentScene", false);
    if (j.contains("trigger")) {
        // The path is lengthened for the nested read, so that its errors name the place, and then
        // put back: "rows/0" becomes "rows/0/trigger" and "rows/0" again.
        std::string at = ctx.path;
        ctx.path = at + "/trigger";
        FieldIO<EventList>::Read(f.trigger, j["trigger"], ctx);
        ctx.path = at;
    }
    // A misspelt key leaves its field at the default above, so this report is what makes the
    // mistake visible.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "text" && it.key() != "trigger" && it.key() != "isTpCurrentScene") {
            std::string at = ctx.path;
            ctx.path = at + "/" + it.key();
            ctx.Error("unknown field '" + it.key() + "' of a choice row");
            ctx.path = at;
        }
}
}  // namespace engine
