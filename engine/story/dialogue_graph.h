#pragma once
// A dialogue graph (dialogues/<Name>.json): a start node and nodes by id.
//   {"start": "hello",
//    "nodes": [
//      {"id": "hello", "kind": "say", "speaker": "Elder", "text": "Story/ElderHello", "next": "ask"},
//      {"id": "ask", "kind": "choice", "choices": [{"text": "Story/Yes", "next": "rich"},
//                                                  {"text": "Story/No", "next": "bye"}]},
//      {"id": "rich", "kind": "if", "bind": "Money", "type": "MoneyController", "query": "CheckMoney",
//       "yes": "pay", "no": "bye"},
//      {"id": "pay", "kind": "do", "bind": "Money", "type": "MoneyController", "method": "UseMoney", "arg": 10,
//       "next": "bye"},
//      {"id": "bye", "kind": "end"}]}
// say: a line for the scene's dialogue view; choice: the view offers the texts and the chosen one's
// `next` follows; if: a yes/no query by name on the component of `type` of the runner's binding
// `bind` (with an optional constant `arg` for a query that takes one); do: a method by name on it, with at most one constant; end: the graph ends well.
// A node without `next` ends the graph there. Unknown kinds, component types, queries, methods and
// ids are reported with the file and JSON path, and the entry is dropped.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/arg.h"

namespace engine::story {

enum class DialogueNodeKind { Say, Choice, If, Do, End };

struct DialogueChoice {
    std::string text;
    std::string next;
};

struct DialogueNode {
    std::string id;
    DialogueNodeKind kind = DialogueNodeKind::End;
    std::string speaker, text;          // say
    std::vector<DialogueChoice> choices;  // choice
    std::string bind, typeName;         // if, do
    std::string query, yes, no;         // if
    std::string method;                 // do
    Arg arg;                            // if, do
    std::string next;                   // say, do
};

struct DialogueGraph {
    std::string path;
    std::string start;
    std::map<std::string, DialogueNode> nodes;

    const DialogueNode* Find(const std::string& id) const;
    // Reads a graph file; throws when it is not JSON or not an object.
    static std::shared_ptr<DialogueGraph> Load(const std::string& path);
};

}  // namespace engine::story
