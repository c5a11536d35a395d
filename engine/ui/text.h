#pragma once
// An interface text label. fontSize is in canvas units (the text scales with the canvas); long
// lines wrap at the rectangle's width unless wrapping is off; alignment places the block.
#include <string>

#include "engine/reflect/enum_json.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};
MIMIC_ENUM_NAMES(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
                 {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
                 {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
                 {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
                 {TextAnchor::LowerRight, "LowerRight"})

// Where a block of size `block` sits inside `area` (both y up), for an anchor.
Rect AlignBlock(const Rect& area, Vec2 block, TextAnchor anchor);

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;

    // Labels are no raycast targets unless asked, so they never take a press from their control.
    Text() { raycastTarget = false; }
    std::string getText() const { return text; }
    void setText(std::string t) { text = std::move(t); }
    // Canvas units the text needs (at the rectangle's width when wrapping).
    float preferredWidth();
    float preferredHeight();

    void Draw(DrawContext& ctx, const ResolvedRect& r) override;
};

}  // namespace engine::ui
