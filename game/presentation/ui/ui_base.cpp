/*
 * Gives panels their default life cycle, driven by UIManager: init on a fresh copy, OnEnter on
 * opening, OnPause when another panel covers it, OnResume when uncovered and OnExit on closing.
 * The effect and canvas group found by init decide how the later steps show, hide or block the
 * panel.
 */
#include "game/presentation/ui/ui_base.h"

#include "engine/reflect/registry.h"
#include "engine/ui/event_system.h"

using engine::ui::CanvasGroup;
using engine::ui::EventSystem;

// UIEffect is no Component, so the Ref keeps the component and the cast finds its effect side;
// null when there is none.
UIEffect* UIBase::effect() const { return dynamic_cast<UIEffect*>(effect_.get()); }

void UIBase::init() {
    CanvasGroup* group = GetComponent<CanvasGroup>();
    // Added when missing, so that a Gray panel has a group to switch off while covered.
    if (!group) group = gameObject()->AddComponent<CanvasGroup>();
    cg.reset(group);
    effect_.reset();
    for (auto& c : gameObject()->components())
        if (dynamic_cast<UIEffect*>(c.get()) && !c->isDestroying()) {
            effect_.reset(c.get());
            break;
        }
    inited_ = true;
}

void UIBase::OnEnter() {
    if (UIEffect* e = effect())
        e->open();
    else
        gameObject()->SetActive(true);
}

void UIBase::OnPause() {
    if (uIPauseType == UIPauseType::Hide)
        gameObject()->SetActive(false);
    else if (CanvasGroup* g = cg.get())
        g->interactable = false;
    // Remembered so that OnResume can hand the selection back.
    selectButton.reset(EventSystem::current()->currentSelectedGameObject());
}

void UIBase::OnResume() {
    if (uIPauseType == UIPauseType::Hide)
        gameObject()->SetActive(true);
    else if (CanvasGroup* g = cg.get())
        g->interactable = true;
    if (engine::GameObject* s = selectButton.get()) EventSystem::current()->SetSelectedGameObject(s);
}

void UIBase::OnExit() {
    if (UIEffect* e = effect())
        e->close();
    else
        gameObject()->SetActive(false);
    // UIManager::Close resumes the uncovered panel after this, so that panel's remembered
    // selection is not wiped.
    EventSystem::current()->SetSelectedGameObject(nullptr);
}

void UIBase::setProperties(std::any p) { param = std::move(p); }

MIMIC_REGISTER(UIBase) { type.field("uIPauseType", &UIBase::uIPauseType).field("isCache", &UIBase::isCache); }
