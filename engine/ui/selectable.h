#pragma once
// Base of the interactive controls (button, toggle, slider, scroll bar, drop-down): interactable
// flag, colour tint or sprite swap by state (normal, highlighted, pressed, selected, disabled), and
// navigation to the control nearest in a direction (automatic) or to set neighbours (explicit).
// A control is interactable when its own flag and every interaction group above it allow it.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/enum_json.h"
#include "engine/reflect/field_io.h"
#include "engine/render/sprite.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class Selectable;

enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
MIMIC_ENUM_NAMES(Transition, {Transition::None, "None"}, {Transition::ColorTint, "ColorTint"},
                 {Transition::SpriteSwap, "SpriteSwap"})
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class NavigationMode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
MIMIC_ENUM_NAMES(NavigationMode, {NavigationMode::None, "None"}, {NavigationMode::Horizontal, "Horizontal"},
                 {NavigationMode::Vertical, "Vertical"}, {NavigationMode::Automatic, "Automatic"},
                 {NavigationMode::Explicit, "Explicit"})

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9f, 0.9f, 0.9f, 1};
    Color pressedColor{0.7f, 0.7f, 0.7f, 1};
    Color selectedColor{1, 0.88f, 0.5f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // real seconds
};

struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // the object's own graphic when not set
    Navigation navigation;
    std::shared_ptr<Sprite> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;

    bool IsInteractable() const;
    bool getInteractable() const { return interactable; }
    void setInteractable(bool v) { interactable = v; }
    void Select();
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return hasSelection_; }

    // The control a move in a direction leads to (none when there is none).
    Selectable* FindSelectable(Vec2 direction);
    Selectable* FindSelectableOnLeft();
    Selectable* FindSelectableOnRight();
    Selectable* FindSelectableOnUp();
    Selectable* FindSelectableOnDown();

    // Enabled controls in the order they were enabled.
    static std::vector<Selectable*> AllSelectables();
    // Brings every control's look up to date (the event system calls it each frame).
    static void RefreshAll();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnMove(AxisEventData& e) override;

protected:
    // Shows the pressed look for a moment (a click by keyboard or gamepad).
    void FlashPressed();
    void UpdateLook(bool instant);
    Rect screenRect();

private:
    void Navigate(AxisEventData& e, Selectable* target);
    bool pointerInside_ = false, pointerDown_ = false, hasSelection_ = false;
    double pressedUntil_ = 0;
    bool lookKnown_ = false;
    SelectionState shownState_ = SelectionState::Normal;
    std::shared_ptr<Sprite> baseSprite_;
    bool baseSpriteKnown_ = false;
};

}  // namespace engine::ui

namespace engine {
template <> struct FieldIO<ui::ColorBlock> {
    static void Read(ui::ColorBlock& f, const Json& j, LoadContext& ctx);
    static void Copy(ui::ColorBlock& dst, const ui::ColorBlock& src, CopyContext&) { dst = src; }
    static bool FromArg(ui::ColorBlock&, const Arg&) { return false; }
    static Arg ToArg(const ui::ColorBlock&) { return {}; }
};
template <> struct FieldIO<ui::Navigation> {
    static void Read(ui::Navigation& f, const Json& j, LoadContext& ctx);
    static void Copy(ui::Navigation& dst, const ui::Navigation& src, CopyContext& ctx);
    static bool FromArg(ui::Navigation&, const Arg&) { return false; }
    static Arg ToArg(const ui::Navigation&) { return {}; }
};
}  // namespace engine
