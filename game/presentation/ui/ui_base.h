#pragma once
// The root component of every panel template: how it behaves while covered, whether it is kept
// after closing, its interaction group, its show/hide effect and the parameter of its last Open.
// The panel manager calls the life-cycle operations.
#include <any>

#include "engine/core/component.h"
#include "engine/ui/canvas_group.h"
#include "game/presentation/ui/ui_effect.h"
#include "game/presentation/ui/ui_type.h"

class UIBase : public engine::Component {
public:
    UIPauseType uIPauseType = UIPauseType::Gray;
    bool isCache = false;
    engine::Ref<engine::ui::CanvasGroup> cg;
    engine::Ref<engine::GameObject> selectButton;
    std::any param;

    // True only on panels copied at run time, once init has run.
    bool inited() const { return inited_; }
    UIEffect* effect() const;

    virtual void OnEnter();
    virtual void OnPause();
    virtual void OnResume();
    virtual void OnExit();
    virtual void setProperties(std::any p);

    void init();
    // The parameter as T; none when there is none or it is of another type.
    template <class T> const T* getProperties() const { return std::any_cast<T>(&param); }

private:
    bool inited_ = false;
    engine::Ref<engine::Component> effect_;
};
