/*
 * Keeps an index into a list of options and builds the pop-up for choosing one from ordinary
 * objects when it opens. Show puts a clear blocker on the canvas, the list and its row buttons
 * under it, then makes the blocker the event system's focus scope; Hide undoes this and hands the
 * selection back. A row's click goes through setValue to Set, which refreshes the caption before
 * firing the event.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/lifecycle.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine::ui {

// With three options, 7 becomes 2 and -1 becomes 0; with none the index is 0. If the result equals
// the current value, nothing fires.
void Dropdown::Set(int v, bool notify) {
    int next = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (next == valueData) return;
    valueData = next;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(valueData);
}

// The index is checked again because the "value" field is bound straight to valueData, past the
// clamp in Set; out of range gives a blank caption.
void Dropdown::RefreshShownValue() {
    const OptionData* o = valueData >= 0 && valueData < static_cast<int>(options.size()) ? &options[valueData] : nullptr;
    if (Text* t = captionText.get()) t->text = o ? o->text : "";
    if (Image* i = captionImage.get()) {
        i->sprite = o ? o->image : nullptr;
        i->setEnabled(i->sprite != nullptr);
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

// Resets the index without going through Set, so onValueChanged stays silent.
void Dropdown::ClearOptions() {
    options.clear();
    valueData = 0;
    RefreshShownValue();
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

namespace {
RectTransform* MakeRect(GameObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 position) {
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->setAnchoredPosition(position);
    return rt;
}
}  // namespace

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable() || options.empty()) return;
    Canvas* canvas = Canvas::Of(gameObject());
    if (!canvas) return;
    GameObject* root = canvas->gameObject();
    Rect me = RectTransform::Resolve(gameObject()).world();

    // A clear blocker over everything: a click beside the list closes it.
    GameObject* blocker = World::CreateGameObject("Blocker", root);
    MakeRect(blocker, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    blocker->AddComponent<Image>()->color = Color::Clear();
    auto* close = blocker->AddComponent<Button>();
    close->navigation.mode = NavigationMode::None;
    close->transition = Transition::None;
    // The listeners hold a Ref, so a click after the control is gone finds null and does nothing.
    Ref<Dropdown> self(this);
    close->onClick.AddListener([self] {
        if (Dropdown* d = self.get()) d->Hide();
    });
    blocker_.reset(blocker);

    // The list opens below, or above where only that side has room; where neither has, it slides
    // to lie wholly on the canvas, its rows made lower when even the whole height is too little.
    const float canvasHeight = canvas->size().y;
    const float count = static_cast<float>(options.size());
    const float rowHeight = std::min(itemHeight, canvasHeight / count);
    const float height = rowHeight * count;
    // On a canvas 720 high, a control at y 100, 60 high, with a list of 320 gets -220 here; above,
    // the list would end at 480, which fits, so bottom becomes 160.
    float bottom = me.y - height;  // below the control
    if (bottom < 0 && me.y + me.height + height <= canvasHeight) bottom = me.y + me.height;
    bottom = std::clamp(bottom, 0.0f, std::max(0.0f, canvasHeight - height));
    // The list lies on the blocker, which is its focus scope: keys and clicks stay with the list
    // until it closes.
    GameObject* list = World::CreateGameObject("Dropdown List", blocker);
    MakeRect(list, {0, 0}, {0, 0}, {0, 0}, {me.width, height}, {me.x, bottom});
    list->AddComponent<Image>()->color = listColor;
    list->AddComponent<DropdownList>()->owner = self;
    list_.reset(list);

    const int fontSize = itemFontSize > 0 ? itemFontSize : captionText ? captionText->fontSize : 32;
    Button* current = nullptr;
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject* item = World::CreateGameObject("Item " + std::to_string(i) + ": " + options[i].text, list);
        // Hung from the list's top edge and stretched to its width: with rows of 64, item 2 sits
        // at y -128.
        MakeRect(item, {0, 1}, {1, 1}, {0.5f, 1}, {0, rowHeight}, {0, -rowHeight * static_cast<float>(i)});
        item->AddComponent<Image>()->color = itemColor;
        auto* button = item->AddComponent<Button>();
        int index = static_cast<int>(i);
        button->onClick.AddListener([self, index] {
            if (Dropdown* d = self.get()) {
                d->setValue(index);
                d->Hide();
            }
        });
        GameObject* label = World::CreateGameObject("Item Label", item);
        // 24 narrower than the row and centred, which leaves 12 on either side.
        MakeRect(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-24, 0}, {0, 0});
        auto* text = label->AddComponent<Text>();
        text->text = options[i].text;
        text->fontSize = fontSize;
        text->color = itemTextColor;
        text->alignment = TextAnchor::MiddleLeft;
        text->wrap = false;
        if (index == valueData) current = button;
    }
    // Pushed before selecting: if an outer scope is in force, a row outside it would be refused.
    // Pushing also drops the control's own selection, as it lies outside the blocker.
    EventSystem::current()->PushFocusScope(blocker);
    if (current) EventSystem::current()->SetSelectedGameObject(current->gameObject());
}

// Does nothing when already closed, so OnDisable and OnCancel call it unchecked. wasOpen is read
// first because the resets below clear what IsExpanded looks at.
void Dropdown::Hide() {
    bool wasOpen = IsExpanded();
    // The scope goes first so that the selection can return to the control, which lies outside the
    // blocker.
    if (GameObject* b = blocker_.get()) EventSystem::current()->PopFocusScope(b);
    if (GameObject* l = list_.get()) Destroy(l);
    if (GameObject* b = blocker_.get()) Destroy(b);
    list_.reset();
    blocker_.reset();
    if (wasOpen && isActiveAndEnabled()) EventSystem::current()->SetSelectedGameObject(gameObject());
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnSubmit(BaseEventData&) {
    FlashPressed();
    Show();
}

void Dropdown::OnCancel(BaseEventData&) { Hide(); }

// A cancel on a row climbs the hierarchy to this object, the rows' parent.
void DropdownList::OnCancel(BaseEventData&) {
    if (Dropdown* d = owner.get()) d->Hide();
}

MIMIC_REGISTER(Dropdown) {
    type.base<Selectable>()
        .field("captionText", &Dropdown::captionText)
        .field("captionImage", &Dropdown::captionImage)
        .field("options", &Dropdown::options)
        .field("value", &Dropdown::valueData)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .field("itemHeight", &Dropdown::itemHeight)
        .field("listColor", &Dropdown::listColor)
        .field("itemColor", &Dropdown::itemColor)
        .field("itemTextColor", &Dropdown::itemTextColor)
        .field("itemFontSize", &Dropdown::itemFontSize)
        .method("Show", &Dropdown::Show)
        .method("Hide", &Dropdown::Hide)
        .method("SetValue", &Dropdown::setValue)
        .property("value", &Dropdown::value, &Dropdown::setValue);
}

MIMIC_REGISTER(DropdownList) {}

}  // namespace engine::ui

namespace engine {
// Takes a bare string, such as "Easy", or an object with "text" and an optional "image". A missing
// "text" gives empty text; a missing image leaves f.image as it was.
void FieldIO<ui::OptionData>::Read(ui::OptionData& f, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        f.text = j.get<std::string>();
        return;
    }
    f.text = j.value("text", std::string());
    if (j.contains("image")) FieldIO<std::shared_ptr<Sprite>>::Read(f.image, j["image"], ctx);
}
}  // namespace engine
