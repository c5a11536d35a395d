/*
 * Loads dialogue graphs from JSON, checks them and registers the loader with the asset store. Load
 * reads the nodes one by one through ReadNode and keeps the valid ones by id; a second pass then
 * checks the links, since a node may point to one listed after it. Bad nodes and links are
 * reported and dropped so that the rest stays usable, while a document that is not an object makes
 * Load throw.
 */
#include "engine/story/dialogue_graph.h"

#include <stdexcept>

#include "engine/assets/asset_store.h"
#include "engine/assets/template.h"
#include "engine/reflect/registry.h"
#include "engine/story/timeline.h"

namespace engine::story {

// The pointer refers into the graph's map and is good only while the graph lives. ReadNode refuses
// empty ids, so an empty link finds nothing in a loaded graph.
const DialogueNode* DialogueGraph::Find(const std::string& id) const {
    auto it = nodes.find(id);
    return it == nodes.end() ? nullptr : &it->second;
}

namespace {

// The match is exact and case-sensitive, so "Say" is unknown. The kind is left untouched when
// nothing matches.
bool KindOf(const std::string& s, DialogueNodeKind& kind) {
    static const std::pair<const char*, DialogueNodeKind> kinds[] = {{"say", DialogueNodeKind::Say},
                                                                     {"choice", DialogueNodeKind::Choice},
                                                                     {"if", DialogueNodeKind::If},
                                                                     {"do", DialogueNodeKind::Do},
                                                                     {"end", DialogueNodeKind::End}};
    for (auto& [name, k] : kinds)
        if (s == name) {
            kind = k;
            return true;
        }
    return false;
}

// False drops the node (the reason is already reported).
bool ReadNode(const Json& j, DialogueNode& n, LoadContext& ctx) {
    const std::string at = ctx.path;
    // Reports under the node's path plus the key, such as "/nodes/3/kind", restores the path and
    // returns false so that a check can report and drop the node in one statement.
    auto fail = [&](const std::string& key, const std::string& message) {
        ctx.path = at + key;
        ctx.Error(message);
        ctx.path = at;
        return false;
    };
    if (!j.is_object()) return fail("", "a node must be an object");
    n.id = j.value("id", std::string());
    if (n.id.empty()) return fail("/id", "a node needs an id");
    std::string kind = j.value("kind", std::string());
    if (!KindOf(kind, n.kind)) return fail("/kind", "unknown node kind '" + kind + "'");
    // Read for every kind, and empty when absent, which the link check takes as no link.
    n.next = j.value("next", std::string());
    switch (n.kind) {
        case DialogueNodeKind::Say:
            n.speaker = j.value("speaker", std::string());
            n.text = j.value("text", std::string());
            break;
        case DialogueNodeKind::Choice: {
            // A missing key becomes an empty list, so the next check covers missing, empty and
            // wrongly typed choices alike.
            const Json choices = j.contains("choices") ? j["choices"] : Json::array();
            if (!choices.is_array() || choices.empty()) return fail("/choices", "a choice node needs choices");
            for (const Json& c : choices)
                if (c.is_object()) n.choices.push_back({c.value("text", std::string()), c.value("next", std::string())});
            break;
        }
        case DialogueNodeKind::If:
        case DialogueNodeKind::Do: {
            n.bind = j.value("bind", std::string());
            n.typeName = j.value("type", std::string());
            // The type, and below it the query or method, are looked up at load time, so a
            // misspelt name is reported now and not when the dialogue reaches the node. The bind
            // name is stored unchecked.
            const TypeInfo* type = Registry::Find(n.typeName);
            if (!type) return fail("/type", "unknown component type '" + n.typeName + "'");
            if (n.kind == DialogueNodeKind::If) {
                n.query = j.value("query", std::string());
                n.yes = j.value("yes", std::string());
                n.no = j.value("no", std::string());
                n.arg = ArgFromJson(j.value("arg", Json()));
                if (!type->FindQuery(n.query)) return fail("/query", "no query '" + n.query + "' on " + n.typeName);
            } else {
                n.method = j.value("method", std::string());
                n.arg = ArgFromJson(j.value("arg", Json()));
                // The lookup is told whether the node supplies an argument, so the method has to
                // exist in that form and not just by name.
                if (!type->FindMethod(n.method, n.arg.kind != ArgKind::None))
                    return fail("/method", "no method '" + n.method + "' on " + n.typeName);
            }
            break;
        }
        case DialogueNodeKind::End:
            break;
    }
    return true;
}

}  // namespace

std::shared_ptr<DialogueGraph> DialogueGraph::Load(const std::string& path) {
    Json doc = ReadDataJson(path);
    if (!doc.is_object()) throw std::runtime_error(path + ": a dialogue graph must be a JSON object");
    auto graph = std::make_shared<DialogueGraph>();
    graph->path = path;
    LoadContext ctx;
    ctx.file = path;
    if (doc.contains("start") && doc["start"].is_string()) graph->start = doc["start"].get<std::string>();
    const Json nodes = doc.contains("nodes") ? doc["nodes"] : Json::array();
    if (!nodes.is_array()) {
        // The load goes on after this error: the loop below tests for a list again and adds no
        // nodes, because a JSON object also has a size and would otherwise be indexed.
        ctx.path = "/nodes";
        ctx.Error("the nodes must be a list");
    }
    std::map<std::string, std::string> where;  // id -> JSON path, for the link check
    for (std::size_t i = 0; nodes.is_array() && i < nodes.size(); ++i) {
        ctx.path = "/nodes/" + std::to_string(i);
        DialogueNode node;
        try {
            // Reading a key of the wrong type throws. Catching it per node means that one bad
            // field costs only its own node.
            if (!ReadNode(nodes[i], node, ctx)) continue;
        } catch (const Json::exception& e) {
            ctx.Error(std::string("a node field has the wrong type: ") + e.what());
            continue;
        }
        // The first node with an id is kept and later ones are dropped.
        if (graph->nodes.contains(node.id)) {
            ctx.path += "/id";
            ctx.Error("a second node with the id '" + node.id + "'");
            continue;
        }
        where[node.id] = ctx.path;
        // The key is copied before the node is moved, because a pair initialises its first member
        // before its second.
        graph->nodes.emplace(node.id, std::move(node));
    }
    // Links to nodes that do not exist (or were dropped) are dropped: the graph ends there.
    auto check = [&](std::string& link, const std::string& at) {
        // An empty link is a normal end of the dialogue, not an error.
        if (link.empty() || graph->nodes.contains(link)) return;
        ctx.path = at;
        ctx.Error("no node with the id '" + link + "'");
        link.clear();
    };
    check(graph->start, "/start");
    // Clearing a link removes no node, so links checked earlier stay valid and one pass is enough.
    // Each node in the graph has its entry in the path table, as both are filled together.
    for (auto& [id, n] : graph->nodes) {
        const std::string& at = where[id];
        check(n.next, at + "/next");
        check(n.yes, at + "/yes");
        check(n.no, at + "/no");
        for (std::size_t c = 0; c < n.choices.size(); ++c) check(n.choices[c].next, at + "/choices/" + std::to_string(c) + "/next");
    }
    return graph;
}

namespace {
// Runs during static initialisation, so the loader is registered without an explicit call; the
// constant itself is not used.
[[maybe_unused]] const bool registered = [] {
    AssetStore::RegisterLoader<DialogueGraph>(DialogueGraph::Load);
    return true;
}();
}  // namespace

}  // namespace engine::story
