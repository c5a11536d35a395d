#pragma once
// A drop-down list: shows the chosen option in its caption; a click (or submit) opens a list of
// the options over the canvas, navigable like any buttons; choosing one sets the value (firing
// onValueChanged on a real change) and closes the list, as do cancel and a click beside it.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/event_list.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
};

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    Ref<Text> captionText;
    Ref<Image> captionImage;
    std::vector<OptionData> options;
    int valueData = 0;  // field "value"
    Event<int> onValueChanged;
    // Look of the list it opens.
    float itemHeight = 64;
    Color listColor{0.1f, 0.1f, 0.14f, 0.97f};
    Color itemColor{0.22f, 0.22f, 0.3f, 1};
    Color itemTextColor = Color::White();
    int itemFontSize = 0;  // 0: the caption's size

    int value() const { return valueData; }
    void setValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    GameObject* listObject() const { return list_.get(); }

    void Start() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnCancel(BaseEventData& e) override;

private:
    void Set(int v, bool notify);
    Ref<GameObject> list_, blocker_;
};

// The open list's root: cancel from any of its items closes it.
class DropdownList : public Component, public ICancelHandler {
public:
    Ref<Dropdown> owner;
    void OnCancel(BaseEventData& e) override;
};

}  // namespace engine::ui

namespace engine {
template <> struct FieldIO<ui::OptionData> {
    static void Read(ui::OptionData& f, const Json& j, LoadContext& ctx);
    static void Copy(ui::OptionData& dst, const ui::OptionData& src, CopyContext&) { dst = src; }
    static bool FromArg(ui::OptionData&, const Arg&) { return false; }
    static Arg ToArg(const ui::OptionData&) { return {}; }
};
}  // namespace engine
