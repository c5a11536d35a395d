#pragma once
// The simulated reward advertisement for scenes without the SDK: it only waits 2 s of game time
// (standing still while time is stopped) and then fires its callback.
#include <functional>

#include "engine/core/component.h"
#include "engine/reflect/event_list.h"
#include "engine/routine/routine.h"
#include "game/framework/singleton_mono.h"

class AdvertismentManager : public BaseTool::SingletonMono<AdvertismentManager> {
public:
    static constexpr float kWaitSeconds = 2.0f;

    // Runs the wait with this callback; the routine belongs to the manager.
    void ShowReward(engine::EventList callback);
    void ShowReward(std::function<void()> callback);

private:
    engine::Routine Advertise(std::function<void()> callback);
};

class AdvertismentController : public engine::Component {
public:
    engine::EventList callback;
    // On the scene's manager: "See advertisment...", 2 s, "end advertisment", then `callback`.
    void ShowReward();
};
