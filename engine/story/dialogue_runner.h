#pragma once
// Runs a dialogue graph: StartDialogue walks the graph from its start node and waits at each line
// and choice for the scene's DialogueView to answer; the graph ends at an end node, at a node
// without a way on (onFinish(true)), or when StopDialogue is called (onFinish(false)). A start
// while the graph runs and a stop while it does not are ignored; onFinish is called once per start.
// A graph that has no view to show a line or a choice ends at once with onFinish(false).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/story/binding.h"
#include "engine/story/dialogue_graph.h"

namespace engine::story {

class DialogueView;

class DialogueRunner : public Component {
public:
    std::shared_ptr<DialogueGraph> graph;
    std::vector<ObjectBinding> bindings;

    void StartDialogue(std::function<void(bool)> onFinish);
    void StartDialogue() { StartDialogue(nullptr); }
    void StopDialogue();
    bool isRunning() const { return running_; }
    // The node the graph waits at; empty when it does not run.
    const std::string& currentNode() const { return current_; }

    // Answers of the view.
    void Continue();
    void Choose(int index);

    void OnDestroy() override;

private:
    enum class Waiting { None, Line, Choice };
    void Advance(std::string id);
    void Finish(bool success);
    DialogueView* View() const;
    Component* Target(const DialogueNode& node) const;
    std::function<void(bool)> onFinish_;
    bool running_ = false;
    Waiting waiting_ = Waiting::None;
    std::string current_;
    int session_ = 0;
};

}  // namespace engine::story
