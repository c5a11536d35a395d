#pragma once
// Says a localised line in a speech bubble over this object; optionally the bubble follows a target
// (or the hero) and a line joins them.
#include <string>

#include "engine/core/component.h"
#include "engine/render/line_renderer.h"

class BubbleDialogActor : public engine::Component {
public:
    // Text path "<table>/<key>".
    std::string text;
    engine::Vec3 offset{-1, 2, 0};
    bool connect = false;
    engine::Ref<engine::GameObject> connectTo;
    bool connectToPlayer = false;
    engine::Ref<engine::GameObject> _player;
    engine::Ref<engine::GameObject> _dialog;
    engine::Ref<engine::LineRenderer> _lineRenderer;

    // Says the line; an entry for editor-wired event lists.
    void Say();

    void Update() override;
};
