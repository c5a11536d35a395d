/*
 * Walks a dialogue graph node by node and reports once when it ends. Advance passes through If and
 * Do nodes in a single call, and returns at a Say or Choice node after handing its text to the
 * scene's view. The view answers later through Continue or Choose, which check waiting_ and call
 * Advance again. Finish is the one way out. Game code called along the way may stop or restart the
 * runner, so session_ changes at each start and finish, and a loop that holds an older number
 * leaves.
 */
#include "engine/story/dialogue_runner.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/story/dialogue_view.h"

namespace engine::story {

namespace {
// Steps through condition and task nodes without a line before the graph is taken as looping.
constexpr int kMaxSilentSteps = 10000;
}  // namespace

// onFinish is stored before the graph is checked, so a runner without a graph still reports false
// through Finish.
void DialogueRunner::StartDialogue(std::function<void(bool)> onFinish) {
    if (running_) return;
    running_ = true;
    ++session_;
    onFinish_ = std::move(onFinish);
    if (!graph) {
        Log::Error(gameObject()->path() + ": the dialogue runner has no graph");
        Finish(false);
        return;
    }
    Advance(graph->start);
}

void DialogueRunner::StopDialogue() {
    if (!running_) return;
    Finish(false);
}

void DialogueRunner::Continue() {
    if (!running_ || waiting_ != Waiting::Line) return;
    const DialogueNode* node = graph->Find(current_);
    Advance(node ? node->next : std::string());
}

// An index out of range leaves the choice waiting: with two choices, 0 and 1 go on, while -1 and 2
// are ignored.
void DialogueRunner::Choose(int index) {
    if (!running_ || waiting_ != Waiting::Choice) return;
    const DialogueNode* node = graph->Find(current_);
    if (!node || index < 0 || index >= static_cast<int>(node->choices.size())) return;
    Advance(node->choices[static_cast<std::size_t>(index)].next);
}

void DialogueRunner::OnDestroy() {
    // The graph's listeners learn that it ended; nothing more is shown.
    if (running_) Finish(false);
}

DialogueView* DialogueRunner::View() const { return GameObject::FindObjectOfType<DialogueView>(); }

// The component is looked up anew at each visit. Null is not fatal to the graph: an If node then
// takes its `no` way, and a Do node goes straight to `next`.
Component* DialogueRunner::Target(const DialogueNode& node) const {
    GameObject* bound = FindBinding(bindings, node.bind);
    Component* c = FindComponentOfType(bound, node.typeName);
    if (!c)
        Log::Error(gameObject()->path() + ": " + graph->path + " node '" + node.id + "' needs a " + node.typeName +
                   " on the binding '" + node.bind + "', which the runner does not have");
    return c;
}

void DialogueRunner::Advance(std::string id) {
    // running_ alone is not enough here: a Do method that stops this dialogue and starts another
    // leaves it true, but session_ has gone from 1 to 3, so this loop ends.
    const int session = session_;
    waiting_ = Waiting::None;
    for (int steps = 0; running_ && session == session_; ++steps) {
        if (steps > kMaxSilentSteps) {
            Log::Error(graph->path + ": the graph loops without a line; it ends");
            Finish(false);
            return;
        }
        const DialogueNode* node = id.empty() ? nullptr : graph->Find(id);
        if (!node) {
            Finish(true);
            return;
        }
        current_ = node->id;
        switch (node->kind) {
            case DialogueNodeKind::Say:
            case DialogueNodeKind::Choice: {
                DialogueView* view = View();
                if (!view) {
                    Log::Error(gameObject()->path() + ": no dialogue view in the scene for " + graph->path);
                    Finish(false);
                    return;
                }
                if (node->kind == DialogueNodeKind::Say) {
                    // Set before the view is called, since a view may call Continue from inside
                    // ShowLine and would be ignored while waiting_ is None.
                    waiting_ = Waiting::Line;
                    view->ShowLine(*this, node->speaker, node->text);
                } else {
                    waiting_ = Waiting::Choice;
                    std::vector<std::string> texts;
                    for (const DialogueChoice& c : node->choices) texts.push_back(c.text);
                    view->ShowChoices(*this, texts);
                }
                return;
            }
            case DialogueNodeKind::If: {
                bool answer = false;
                if (Component* target = Target(*node))
                    if (!CallQueryByName(target, node->query, node->arg, &answer)) answer = false;
                id = answer ? node->yes : node->no;
                break;
            }
            case DialogueNodeKind::Do:
                if (Component* target = Target(*node)) CallMethodByName(target, node->method, node->arg);
                id = node->next;
                break;
            case DialogueNodeKind::End:
                Finish(true);
                return;
        }
    }
}

// The state is cleared and the callback moved out first, so the callback can start a new dialogue.
// The view closes before the callback runs; the other way round, it would close the new dialogue's
// first line.
void DialogueRunner::Finish(bool success) {
    running_ = false;
    waiting_ = Waiting::None;
    current_.clear();
    ++session_;
    auto callback = std::move(onFinish_);
    onFinish_ = nullptr;
    if (DialogueView* view = View()) view->CloseDialogue(*this);
    if (callback) callback(success);
}

MIMIC_REGISTER(DialogueRunner) {
    type.field("graph", &DialogueRunner::graph)
        .field("bindings", &DialogueRunner::bindings)
        .method("StartDialogue", static_cast<void (DialogueRunner::*)()>(&DialogueRunner::StartDialogue))
        .method("StopDialogue", &DialogueRunner::StopDialogue)
        .method("Continue", &DialogueRunner::Continue)
        .method("Choose", &DialogueRunner::Choose)
        .query("isRunning", &DialogueRunner::isRunning);
}

}  // namespace engine::story
