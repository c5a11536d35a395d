#include "game/presentation/ui/ui_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"

using engine::GameObject;
namespace Log = engine::Log;
using engine::Time::setTimeScale;

namespace {
// Whether a template's root carries a panel component.
bool HasPanelComponent(const engine::Template& t) {
    const engine::TypeInfo* base = engine::Registry::Of<UIBase>();
    if (!t.root.contains("components")) return false;
    for (const auto& c : t.root["components"]) {
        const engine::TypeInfo* type = engine::Registry::Find(c.value("type", std::string()));
        if (type && base && type->IsA(base)) return true;
    }
    return false;
}

bool IsNamed(const UIBase* panel, UIType type) { return panel->gameObject()->name() == UITypeName(type); }
}  // namespace

UIManager::UIManager() {
    live_ = this;
    initUI();
}

UIManager::~UIManager() {
    if (live_ == this) live_ = nullptr;
}

void UIManager::initUI() {
    clearCache();
    _loadHandle = engine::AssetBatch::LoadByLabel(std::string(UILabel));
    _loadHandle->OnCompleted([this](engine::AssetBatch& b) { Register(b); });
    _loadHandle->WaitForCompletion();
}

void UIManager::Register(engine::AssetBatch& batch) {
    if (!batch.allLoaded()) Log::Warning("Some assets did not load.");
    for (const auto& t : batch.results()) {
        std::optional<UIType> type = ParseUIType(t->name);
        if (!type) {
            Log::Warning("Panel template " + t->path + " is named '" + t->name + "', which is no panel type; skipped");
            continue;
        }
        if (!HasPanelComponent(*t)) {
            Log::Warning("Panel template " + t->path + " has no UIBase on its root; skipped");
            continue;
        }
        dicUI[*type] = Entry{t, {}, false};
    }
}

void UIManager::clearCache() {
    closeAll();
    dicUI.clear();
    canvasTrans.reset();
    try {
        if (_loadHandle) _loadHandle->Release();
    } catch (...) {
        // Nothing held yet, or already released: nothing to undo.
    }
    _loadHandle.reset();
}

void UIManager::SyncFocus() {
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    UIBase* top = getTopUI();
    GameObject* panel = top ? top->gameObject() : nullptr;
    if (!focusHeld_ && panel) {
        focusHeld_ = true;
        selectionBeforePanels_.reset(es->currentSelectedGameObject());
    }
    if (panel != focusedPanel_.get()) {
        if (GameObject* old = focusedPanel_.get()) es->PopFocusScope(old);
        if (panel) es->PushFocusScope(panel);
        focusedPanel_.reset(panel);
    }
    engine::input::InputSystem::SetMapEnabled(gameInputMap, panel == nullptr);
    if (focusHeld_ && !panel) {
        focusHeld_ = false;
        GameObject* back = selectionBeforePanels_.get();
        selectionBeforePanels_.reset();
        if (!back || !back->activeInHierarchy()) back = es->fallbackSelection ? es->fallbackSelection() : nullptr;
        if (back && !es->currentSelectedGameObject()) es->SetSelectedGameObject(back);
    }
}

bool UIManager::DropVanishedTop() {
    bool dropped = false;
    while (!openedUI.empty() && !openedUI.back()) {
        openedUI.pop_back();
        dropped = true;
    }
    if (dropped) SyncFocus();
    // The panel now in front was covered by the one that went: it is uncovered.
    if (dropped && !openedUI.empty()) openedUI.back()->OnResume();
    return dropped;
}

UIBase* UIManager::getUI(UIType type, GameObject* parent) {
    auto it = dicUI.find(type);
    if (it == dicUI.end() || (it->second.isLive && !it->second.live)) {
        initUI();  // closes every open panel first
        it = dicUI.find(type);
        if (it == dicUI.end()) return nullptr;
    }
    if (it->second.isLive) return it->second.live.get();

    std::shared_ptr<engine::Template> prefab = it->second.prefab;
    engine::SceneBuilder builder(prefab->path);
    std::unique_ptr<GameObject> tree = builder.BuildNode(prefab->root, "");
    builder.ApplyFields();
    if (!tree) return nullptr;
    tree->setName(prefab->name);  // no copy suffix: Close recognises the panel by its name
    GameObject* copy = engine::World::Attach(std::move(tree), parent, nullptr);
    UIBase* panel = copy->GetComponent<UIBase>();
    if (!panel) {
        Log::Error("Panel " + prefab->name + " lost its UIBase while it was made");
        engine::Destroy(copy);
        return nullptr;
    }
    panel->init();
    if (panel->isCache) dicUI[type] = Entry{prefab, panel, true};
    return panel;
}

void UIManager::Open(UIType uiType, std::any param) { Open(uiType, nullptr, std::move(param)); }

void UIManager::Open(UIType uiType, GameObject*, std::any param) {
    setTimeScale(0);
    if (!canvasTrans) {
        canvasTrans.reset(GameObject::FindByName("Canvas"));
        if (!canvasTrans) Log::Warning("No object named Canvas: panels open outside any interface canvas");
    }
    // A top panel that went with its scene is forgotten rather than blocking every later Open.
    DropVanishedTop();
    UIBase* paused = nullptr;
    if (!openedUI.empty()) {
        UIBase* top = openedUI.back().get();
        if (IsNamed(top, uiType)) return;
        top->OnPause();
        paused = top;
    }
    UIBase* panel = getUI(uiType, canvasTrans.get());
    if (!panel) {
        Log::Error("No panel template for " + std::string(UITypeName(uiType)) + "; nothing opens");
        bool dropped = DropVanishedTop();
        if (openedUI.empty())
            setTimeScale(1);
        else if (!dropped && paused && openedUI.back().get() == paused)
            paused->OnResume();
        return;
    }
    // The look-up may have reloaded the templates, closing every panel and letting time run.
    setTimeScale(0);
    if (std::find(openedUI.begin(), openedUI.end(), engine::Ref<UIBase>(panel)) != openedUI.end()) {
        Close(UIType::Empty);
        return;
    }
    if (param.has_value()) {
        if (const char* const* text = std::any_cast<const char*>(&param)) param = std::string(*text ? *text : "");
        panel->setProperties(std::move(param));
    }
    panel->OnEnter();
    panel->gameObject()->SetSiblingIndex(std::numeric_limits<int>::max());  // drawn above every other panel
    openedUI.emplace_back(panel);
    lastOpenFrame_ = engine::Time::frameCount();
    SyncFocus();
}

void UIManager::Close(UIType uiType) {
    bool dropped = DropVanishedTop();
    if (openedUI.empty()) {
        if (dropped) setTimeScale(1);
        return;
    }
    UIBase* top = openedUI.back().get();
    if (uiType != UIType::Empty && !IsNamed(top, uiType)) return;
    openedUI.pop_back();
    top->OnExit();
    SyncFocus();  // the panel now on top has the focus before it is resumed and selects
    if (!top->isCache) {
        // Real time: a panel closed while another stays open (game time stopped) still goes.
        engine::Ref<GameObject> doomed(top->gameObject());
        engine::tween::DelayedCall(
            1.0f,
            [doomed] {
                if (GameObject* o = doomed.get()) engine::Destroy(o);
            },
            engine::tween::Clock::Real);
    }
    if (DropVanishedTop()) {
        if (openedUI.empty()) setTimeScale(1);
        return;  // the panel now on top was resumed as it was uncovered
    }
    if (openedUI.empty()) {
        setTimeScale(1);
        return;
    }
    openedUI.back()->OnResume();
    // The uncovered panel had nothing selected (or its control went): its default takes it.
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    GameObject* sel = es->currentSelectedGameObject();
    if ((!sel || !sel->activeInHierarchy() || !es->InFocus(sel)) && es->fallbackSelection)
        if (GameObject* pick = es->fallbackSelection()) es->SetSelectedGameObject(pick);
}

void UIManager::closeAll() {
    while (!openedUI.empty()) Close(UIType::Empty);
}

// Reads the stack only: a top panel that went with its scene is dropped by the next Open or
// Close; meanwhile the front-most panel still there is the top.
UIBase* UIManager::getTopUI() {
    for (auto it = openedUI.rbegin(); it != openedUI.rend(); ++it)
        if (UIBase* panel = it->get()) return panel;
    return nullptr;
}
