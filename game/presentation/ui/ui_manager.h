#pragma once
// The panel stack: every modal screen is a panel copied from a template labelled "UIPanel" (one
// per UIType, named after it) under the scene's "Canvas". Opening any panel stops game time;
// closing the last one lets it run again. A covered panel is greyed or hidden as its pause type
// says and gets its selection back when uncovered. Cached panels are made once and reused;
// the others are destroyed 1 s (real time) after they close.
#include <any>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/asset_batch.h"
#include "engine/core/game_object.h"
#include "game/framework/singleton.h"
#include "game/presentation/ui/ui_base.h"
#include "game/presentation/ui/ui_type.h"

class UIManager : public BaseTool::Singleton<UIManager> {
public:
    static constexpr std::string_view UILabel = "UIPanel";

    // Per type: the template, or once a cached panel of the type exists, that live panel.
    struct Entry {
        std::shared_ptr<engine::Template> prefab;
        engine::Ref<UIBase> live;
        bool isLive = false;
    };
    std::map<UIType, Entry> dicUI;
    std::vector<engine::Ref<UIBase>> openedUI;  // the back is the top
    engine::Ref<engine::GameObject> canvasTrans;
    std::shared_ptr<engine::AssetBatch> _loadHandle;

    void Open(UIType uiType, std::any param = {});
    // The parent is ignored: panels always go under the canvas.
    void Open(UIType uiType, engine::GameObject* parent, std::any param);
    void Close(UIType uiType);
    void closeAll();
    UIBase* getTopUI();
    void initUI();
    void clearCache();
    bool isEmptyCache() const { return dicUI.empty(); }
    UIBase* getUI(UIType type, engine::GameObject* parent);

    // The name of the input map that drives the game (switched off while a panel is open).
    static constexpr std::string_view gameInputMap = "Player";
    // The frame of the last Open that showed a panel: a key that opened a panel does not close
    // it in the same frame.
    int lastOpenFrame() const { return lastOpenFrame_; }
    // Keeps the focus with the top panel: the event system's focus scope is the top panel's
    // object, the game's input map is off while any panel is open, and when the last panel
    // goes the selection made before the first one opened comes back (or the fallback's pick).
    // Open and Close call it; the panel keys call it once a frame too, for panels that went
    // with their scene.
    void SyncFocus();
    // The manager when it has been made, else none (the per-frame keys never make it: making it
    // loads the panel templates).
    static UIManager* existing() { return live_; }

private:
    friend class BaseTool::Singleton<UIManager>;
    UIManager();
    ~UIManager();
    inline static UIManager* live_ = nullptr;
    void Register(engine::AssetBatch& batch);
    // Forgets panels at the top whose objects went with their scene and resumes the panel that
    // comes to the top; true when any went. Only Open and Close drop.
    bool DropVanishedTop();
    engine::Ref<engine::GameObject> focusedPanel_;
    engine::Ref<engine::GameObject> selectionBeforePanels_;
    bool focusHeld_ = false;
    int lastOpenFrame_ = -1;
};
