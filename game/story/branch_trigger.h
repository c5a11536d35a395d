#pragma once
// A choice list: one button per row, copied from the button template under the key `buttonPath`
// (loaded when the list is created), named after the last part of the row's text and labelled
// with its whole text (a text path "Table/Key" in the current language); a press fires the row's own event list. Rows marked isTpCurrentScene are
// tinted. One frame after the list is shown, the first button takes the selection.
// A template that does not load (or has no button) gives an error line and no buttons; the load
// handle is released when the list is destroyed.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_batch.h"
#include "engine/core/component.h"
#include "engine/reflect/event_list.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

struct BranchRow {
    std::string text;
    engine::EventList trigger;
    bool isTpCurrentScene = false;
};

class BranchTrigger : public engine::Component {
public:
    static constexpr engine::Color tint{0.75f, 0.61f, 0.2f, 0.78f};

    std::vector<BranchRow> branchs;
    std::shared_ptr<engine::Template> buttonPrefab;
    std::string buttonPath = "UIBranchButton";
    std::vector<engine::Ref<engine::ui::Button>> buttons;
    std::shared_ptr<engine::AssetBatch> _loadHandle;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void initBranch();
    void Refresh();
    void close();

private:
    void StartFocus();
    void Label(engine::ui::Text* label, const std::string& text);
};

namespace engine {
template <> struct FieldIO<BranchRow> {
    static void Read(BranchRow& f, const Json& j, LoadContext& ctx);
    static void Copy(BranchRow& dst, const BranchRow& src, CopyContext& ctx) {
        dst.text = src.text;
        FieldIO<EventList>::Copy(dst.trigger, src.trigger, ctx);
        dst.isTpCurrentScene = src.isTpCurrentScene;
    }
    static bool FromArg(BranchRow&, const Arg&) { return false; }
    static Arg ToArg(const BranchRow&) { return {}; }
};
}  // namespace engine
