#pragma once
// An interactable: the hero standing in its zone and pressing the action input (or, optionally,
// just walking in) fires its event list, then it cools down. Its first child is the prompt.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/event_list.h"
#include "engine/render/animator.h"
#include "engine/routine/routine.h"

class Interactive : public engine::Component {
public:
    float interval = 3;
    float cur_interval = 0;
    std::shared_ptr<engine::AudioClip> audio;
    engine::Ref<engine::Animator> ani;
    bool isTouchAction = false;
    engine::EventList m_Trigger;
    engine::Ref<engine::GameObject> showMark;
    bool isTouched = false;

    // Heard on the started phase of the action input, for every interactable at every press.
    void CallAction();

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnDestroy() override;

private:
    engine::Routine AttachToAction();
    int actionListener_ = 0;
};
