#pragma once
// Opens the notice panel with a text from the text tables ("<table>/<key>"); a missing entry
// shows an empty notice. Entry point for event lists.
#include <string>

#include "engine/core/component.h"

class UINoticeController : public engine::Component {
public:
    std::string text;
    void Notice();
    void Notice(const std::string& textPath);
};
