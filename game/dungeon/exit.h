#pragma once
// An exit: a trigger zone that, on the hero's contact (or the action input inside it), hides the
// HUD, fades the cover to black, stores the next scene's spawn-point name, saves slot 0 and loads
// the target scene.
#include <string>

#include "engine/core/component.h"
#include "engine/input/input_action.h"
#include "engine/routine/routine.h"
#include "engine/ui/image.h"

class Exit : public engine::Component {
public:
    std::string toSceneName;
    std::string hideUIPath = "Canvas/HUD";
    std::string toPos;
    bool needPushKey = false;
    bool isAction = false;
    engine::Ref<engine::GameObject> pushKeyObj;
    float interval = 2;
    float lastPushTime = 0;
    engine::Ref<engine::ui::Image> _cover;

    void ExitScene();
    // Heard on the started phase of the action input, for every exit at every press.
    void CallAction();
    bool IsLeaving() const { return leaving_; }

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnDestroy() override;

private:
    engine::Routine AttachToAction();
    void ExitAction();

    engine::Ref<engine::Component> controls_;  // the scene's player-input component
    int actionListener_ = 0;
    bool leaving_ = false;
    bool off_ = false;
};
