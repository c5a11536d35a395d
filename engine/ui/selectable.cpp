/*
 * Gives interface controls their interaction state, the look that shows it, and directional
 * movement of the selection between them. Pointer and selection events set flags, the flags are
 * reduced to a single state, and a change of state tints the target graphic or swaps its sprite.
 * Enabled controls sit in a shared registry, which both the look refresh and the neighbour search
 * walk. A move event takes its target from an explicit link or from screen geometry and passes it
 * to the event system. The readers at the end load the colour and navigation settings from JSON.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/loop.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace engine::ui {
namespace {
// OnEnable adds entries and OnDisable removes them. An entry may still resolve to null, so readers
// go through AllSelectables, which filters out those and objects being destroyed.
std::vector<Ref<Selectable>>& Registry() {
    static std::vector<Ref<Selectable>> all;
    return all;
}
// The variable exists only for its initialiser, which registers the hook at program start, so that
// a loop reset leaves no earlier controls listed.
[[maybe_unused]] const bool hooked = [] {
    Loop::AddResetHook([] { Registry().clear(); });
    return true;
}();
// Alpha is scaled too, and nothing is clamped here: alpha 0.5 with a multiplier of 2 gives 1.
Color Times(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
}  // namespace

// Builds a separate list, so enabling or disabling a control inside a caller's loop does not
// invalidate the iteration.
std::vector<Selectable*> Selectable::AllSelectables() {
    std::vector<Selectable*> out;
    for (auto& r : Registry())
        if (Selectable* s = r.get(); s && !s->isDestroying()) out.push_back(s);
    return out;
}

// Picks up changes that arrive without an event, such as the end of a pressed flash or a canvas
// group that turns its controls off. Controls whose state is unchanged return early.
void Selectable::RefreshAll() {
    for (Selectable* s : AllSelectables()) s->UpdateLook(false);
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // A request made while the event system is already selecting is dropped, not queued.
    if (es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

// The order of the tests is the priority: a selected control under the pointer shows Selected, not
// Highlighted, and a disabled one shows Disabled whatever its flags say.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ || Time::unscaledTime() < pressedUntil_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::FlashPressed() {
    // Lasts at least 0.1 s, or the whole fade if longer: a fade of 0.05 gives 0.1, one of 0.3
    // gives 0.3. Unscaled time lets it run out while the game is paused. The release shows at the
    // first UpdateLook after that.
    pressedUntil_ = Time::unscaledTime() + std::max(0.1f, colors.fadeDuration);
    UpdateLook(false);
}

void Selectable::UpdateLook(bool instant) {
    SelectionState state = currentSelectionState();
    // `instant` matters only when the state differs or the look was marked unknown, as OnEnable
    // does to force a repaint.
    if (lookKnown_ && state == shownState_) return;
    lookKnown_ = true;
    shownState_ = state;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    switch (transition) {
        case Transition::None: break;
        case Transition::ColorTint: {
            Color c = colors.normalColor;
            switch (state) {
                case SelectionState::Highlighted: c = colors.highlightedColor; break;
                case SelectionState::Pressed: c = colors.pressedColor; break;
                case SelectionState::Selected: c = colors.selectedColor; break;
                case SelectionState::Disabled: c = colors.disabledColor; break;
                case SelectionState::Normal: break;
            }
            g->CrossFadeColor(Times(c, colors.colorMultiplier), instant ? 0.0f : colors.fadeDuration);
            break;
        }
        case Transition::SpriteSwap: {
            auto* image = dynamic_cast<Image*>(g);
            if (!image) break;
            if (!baseSpriteKnown_) {
                // Taken once, before the first swap overwrites it, so that Normal and states
                // without a sprite of their own can return to it.
                baseSprite_ = image->sprite;
                baseSpriteKnown_ = true;
            }
            std::shared_ptr<Sprite> s;
            switch (state) {
                case SelectionState::Highlighted: s = highlightedSprite; break;
                case SelectionState::Pressed: s = pressedSprite; break;
                case SelectionState::Selected: s = selectedSprite; break;
                case SelectionState::Disabled: s = disabledSprite; break;
                case SelectionState::Normal: break;
            }
            image->sprite = s ? s : baseSprite_;
            break;
        }
    }
}

Rect Selectable::screenRect() {
    ResolvedRect r = RectTransform::Resolve(gameObject());
    return r.canvas ? r.canvas->CanvasToScreen(r.world()) : r.world();
}

Selectable* Selectable::FindSelectable(Vec2 direction) {
    Vec2 dir = direction.normalized();
    // Without a direction nothing lies ahead, and `k` below would be zero and be divided by.
    if (dir.sqrLength() == 0) return nullptr;
    Rect me = screenRect();
    Vec2 centre{me.x + me.width / 2, me.y + me.height / 2};
    float k = std::max(std::abs(dir.x), std::abs(dir.y));
    // Moves the starting point from the centre to the border of the rectangle; dividing by the
    // larger component makes the ray just reach it. For a 100 x 50 control and direction (0.6,
    // 0.8), k is 0.8 and the point lies 37.5 right of and 25 above the centre, on the top edge.
    Vec2 edge{centre.x + me.width * 0.5f * dir.x / k, centre.y + me.height * 0.5f * dir.y / k};
    // A move along one axis first looks among the controls in the same row (or column): those whose
    // extent across the move overlaps this one's, nearest gap first. A wide control offset to one
    // side of a row (a slider or a list beside its label) is then not skipped for a farther one
    // straight ahead. Only when the row holds nothing ahead does the nearest-and-straightest
    // centre decide.
    bool axisMove = dir.x == 0 || dir.y == 0;
    Selectable* inRow = nullptr;
    float rowGap = std::numeric_limits<float>::infinity(), rowOffset = rowGap;
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    const EventSystem* es = EventSystem::current();
    for (Selectable* s : AllSelectables()) {
        // Skips controls that could not take the selection: this one, inactive or disabled ones,
        // those that opt out of navigation, and those outside the event system's focus.
        if (s == this || !s->isActiveAndEnabled() || !s->IsInteractable() || s->navigation.mode == NavigationMode::None ||
            !es->InFocus(s->gameObject()))
            continue;
        Rect r = s->screenRect();
        Vec2 other{r.x + r.width / 2, r.y + r.height / 2};
        Vec2 v = other - edge;
        float dot = Vec2::Dot(dir, v);
        // Drops controls whose centre is not beyond the starting edge, which applies to the row
        // search as well as to the score.
        if (dot <= 0) continue;
        if (axisMove) {
            bool vertical = dir.x == 0;
            float lo = vertical ? me.x : me.y, hi = lo + (vertical ? me.width : me.height);
            float olo = vertical ? r.x : r.y, ohi = olo + (vertical ? r.width : r.height);
            // The comparison is strict, so extents that only touch, such as 0..100 and 100..200,
            // do not share a row.
            if (std::min(hi, ohi) > std::max(lo, olo)) {
                // the gap between the facing edges along the move, and how far the centres sit apart across it
                float nearEdge = vertical ? (dir.y > 0 ? r.y : r.y + r.height) : (dir.x > 0 ? r.x : r.x + r.width);
                // Multiplying by the direction makes distances ahead positive both ways: moving
                // left from an edge at 0 to a right edge at -20 gives a gap of 20. Rectangles that
                // overlap along the move would give a negative gap and count as 0.
                float gap = std::max(0.0f, vertical ? (nearEdge - edge.y) * dir.y : (nearEdge - edge.x) * dir.x);
                float offset = std::abs(vertical ? other.x - centre.x : other.y - centre.y);
                // Equal gaps are settled by the smaller sideways offset; if that ties too, the
                // control registered earlier stays.
                if (gap < rowGap || (gap == rowGap && offset < rowOffset)) {
                    rowGap = gap;
                    rowOffset = offset;
                    inRow = s;
                }
            }
        }
        // Nearer and straighter ahead scores higher.
        float score = dot / v.sqrLength();
        // The score is the cosine of the angle divided by the distance. A centre 150 straight
        // ahead scores about 0.0067 and beats one 100 ahead and 100 aside, which scores 0.005. The
        // division is sound because a positive `dot` means `v` is not zero.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return inRow ? inRow : best;
}

namespace {
bool Horizontal(NavigationMode m) { return m == NavigationMode::Horizontal || m == NavigationMode::Automatic; }
bool Vertical(NavigationMode m) { return m == NavigationMode::Vertical || m == NavigationMode::Automatic; }
}  // namespace

Selectable* Selectable::FindSelectableOnLeft() {
    // An explicit link replaces the search altogether: an empty one means no move in that
    // direction, and the search's filters do not apply to its target.
    if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnLeft.get();
    return Horizontal(navigation.mode) ? FindSelectable({-1, 0}) : nullptr;
}
Selectable* Selectable::FindSelectableOnRight() {
    if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnRight.get();
    return Horizontal(navigation.mode) ? FindSelectable({1, 0}) : nullptr;
}
Selectable* Selectable::FindSelectableOnUp() {
    if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnUp.get();
    return Vertical(navigation.mode) ? FindSelectable({0, 1}) : nullptr;
}
Selectable* Selectable::FindSelectableOnDown() {
    if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnDown.get();
    return Vertical(navigation.mode) ? FindSelectable({0, -1}) : nullptr;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic.reset(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    Registry().emplace_back(this);
    // The object may have been selected while this control was disabled, when its own flag was
    // cleared, so the event system is asked.
    if (EventSystem::current()->currentSelectedGameObject() == gameObject()) hasSelection_ = true;
    lookKnown_ = false;
    UpdateLook(true);
}

void Selectable::OnDisable() {
    // Also sweeps out entries whose control no longer exists.
    std::erase_if(Registry(), [this](const Ref<Selectable>& r) { return !r || r.get() == this; });
    // Without this, a control disabled under the pointer or in mid-press would come back
    // highlighted or pressed.
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    pressedUntil_ = 0;
    UpdateLook(true);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // A control with navigation None can be pressed without taking the selection. The pressed flag
    // below is set even when the control is not interactable; the Disabled state hides it.
    if (IsInteractable() && navigation.mode != NavigationMode::None) EventSystem::current()->SetSelectedGameObject(gameObject());
    pointerDown_ = true;
    UpdateLook(false);
}
void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    pointerDown_ = false;
    UpdateLook(false);
}
void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateLook(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateLook(false);
}
void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    UpdateLook(false);
}
void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    UpdateLook(false);
}

// The event is used up only when there is an active target, so a move that leads nowhere stays
// unused.
void Selectable::Navigate(AxisEventData& e, Selectable* target) {
    if (target && target->isActiveAndEnabled()) {
        e.Use();
        target->Select();
    }
}

void Selectable::OnMove(AxisEventData& e) {
    switch (e.moveDir) {
        case MoveDirection::Left: Navigate(e, FindSelectableOnLeft()); break;
        case MoveDirection::Right: Navigate(e, FindSelectableOnRight()); break;
        case MoveDirection::Up: Navigate(e, FindSelectableOnUp()); break;
        case MoveDirection::Down: Navigate(e, FindSelectableOnDown()); break;
        case MoveDirection::None: break;
    }
}

// These names are the keys by which data and reflection reach the members, so renaming one breaks
// whatever refers to it. `interactable` is both a plain field and a property that goes through its
// accessors.
MIMIC_REGISTER(Selectable) {
    type.field("interactable", &Selectable::interactable)
        .field("transition", &Selectable::transition)
        .field("colors", &Selectable::colors)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("navigation", &Selectable::navigation)
        .field("highlightedSprite", &Selectable::highlightedSprite)
        .field("pressedSprite", &Selectable::pressedSprite)
        .field("selectedSprite", &Selectable::selectedSprite)
        .field("disabledSprite", &Selectable::disabledSprite)
        .method("Select", &Selectable::Select)
        .property("interactable", &Selectable::getInteractable, &Selectable::setInteractable);
}

}  // namespace engine::ui

namespace engine {

// Writes only the keys present, so the others keep their values: an object holding just
// "fadeDuration" leaves all five colours alone.
void FieldIO<ui::ColorBlock>::Read(ui::ColorBlock& f, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("colours must be an object");
        return;
    }
    for (auto& [key, v] : j.items()) {
        if (key == "normalColor") v.get_to(f.normalColor);
        else if (key == "highlightedColor") v.get_to(f.highlightedColor);
        else if (key == "pressedColor") v.get_to(f.pressedColor);
        else if (key == "selectedColor") v.get_to(f.selectedColor);
        else if (key == "disabledColor") v.get_to(f.disabledColor);
        else if (key == "colorMultiplier") v.get_to(f.colorMultiplier);
        else if (key == "fadeDuration") v.get_to(f.fadeDuration);
        else ctx.Error("unknown colour '" + key + "'");
    }
}

// Absent entries keep their values here too. Links go through the Ref reader, which receives the
// load context, while the mode is converted directly.
void FieldIO<ui::Navigation>::Read(ui::Navigation& f, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("navigation must be an object");
        return;
    }
    for (auto& [key, v] : j.items()) {
        if (key == "mode") v.get_to(f.mode);
        else if (key == "selectOnUp") FieldIO<Ref<ui::Selectable>>::Read(f.selectOnUp, v, ctx);
        else if (key == "selectOnDown") FieldIO<Ref<ui::Selectable>>::Read(f.selectOnDown, v, ctx);
        else if (key == "selectOnLeft") FieldIO<Ref<ui::Selectable>>::Read(f.selectOnLeft, v, ctx);
        else if (key == "selectOnRight") FieldIO<Ref<ui::Selectable>>::Read(f.selectOnRight, v, ctx);
        else ctx.Error("unknown navigation entry '" + key + "'");
    }
}

// Links are copied one by one through the Ref copier because it needs the copy context; assigning
// the whole struct would bypass it. A new link field must be added here as well as in Read.
void FieldIO<ui::Navigation>::Copy(ui::Navigation& dst, const ui::Navigation& src, CopyContext& ctx) {
    dst.mode = src.mode;
    FieldIO<Ref<ui::Selectable>>::Copy(dst.selectOnUp, src.selectOnUp, ctx);
    FieldIO<Ref<ui::Selectable>>::Copy(dst.selectOnDown, src.selectOnDown, ctx);
    FieldIO<Ref<ui::Selectable>>::Copy(dst.selectOnLeft, src.selectOnLeft, ctx);
    FieldIO<Ref<ui::Selectable>>::Copy(dst.selectOnRight, src.selectOnRight, ctx);
}

}  // namespace engine
