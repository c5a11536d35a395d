#pragma once
// The notice panel: shows the text it was opened with (once per panel object).
#include "engine/ui/text.h"
#include "game/presentation/ui/ui_base.h"

class UINotice : public UIBase {
public:
    engine::Ref<engine::ui::Text> text;
    void Start() override;
};
