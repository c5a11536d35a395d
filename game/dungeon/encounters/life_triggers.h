#pragma once
// Small components that fire editor-wired event lists at moments of their object's life or when a
// counter reaches its threshold. They hold no rules of their own.
#include "engine/core/component.h"
#include "engine/reflect/event_list.h"

// Fires when first started, at once or after a delay of game time.
class StartTrigger : public engine::Component {
public:
    float delaySeconds = 0;
    engine::EventList trigger;
    void Excute();

protected:
    void Start() override;
};

// Fires when enabled (at once or after a delay); fires the other list when disabled.
class EnableTrigger : public engine::Component {
public:
    float delaySeconds = 0;
    engine::EventList trigger;
    engine::EventList disableTrigger;
    void Excute();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Fires when its object is destroyed.
class DestroyTrigger : public engine::Component {
public:
    engine::EventList trigger;

protected:
    void OnDestroy() override;
};

// Counts what it is fed and fires at every call that leaves the count at or above the need.
class ConditionTrigger : public engine::Component {
public:
    int needCount = 0;
    engine::EventList trigger;
    int _curCount = 0;
    void FixCondition(int count);
};
