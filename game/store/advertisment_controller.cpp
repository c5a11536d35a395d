/*
 * Plays a pretend advertisement as a timed routine and then fires a callback. The controller finds
 * the scene's manager, whose routine logs, waits and calls back; without a manager it only warns
 * and the callback is not fired.
 */
#include "game/store/advertisment_controller.h"

#include "engine/reflect/registry.h"
#include "game/store/store_log.h"

void AdvertismentManager::ShowReward(engine::EventList callback) {
    ShowReward(std::function<void()>([callback]() mutable { callback.Invoke(); }));
}

void AdvertismentManager::ShowReward(std::function<void()> callback) { StartRoutine(Advertise(std::move(callback))); }

// The callback is taken by value so that the coroutine owns it across the wait.
engine::Routine AdvertismentManager::Advertise(std::function<void()> callback) {
    StoreLog::Info("See advertisment...");
    co_await engine::WaitForSeconds{kWaitSeconds};
    StoreLog::Info("end advertisment");
    if (callback) callback();
}

void AdvertismentController::ShowReward() {
    AdvertismentManager* manager = AdvertismentManager::instance.get();
    if (!manager) {
        StoreLog::Warning("AdvertismentController on " + name() + ": no AdvertismentManager in the scene, no advertisement");
        return;
    }
    // The controller may be destroyed during the wait while the manager's routine goes on, so it
    // is looked up again through a Ref.
    manager->ShowReward(std::function<void()>([self = engine::Ref<AdvertismentController>(this)] {
        AdvertismentController* controller = self.get();
        if (!controller) {
            StoreLog::Info("end advertisment: its AdvertismentController is gone, no callback");
            return;
        }
        controller->callback.Invoke();
    }));
}

MIMIC_REGISTER(AdvertismentManager) {}
MIMIC_REGISTER(AdvertismentController) {
    type.field("callback", &AdvertismentController::callback).method("ShowReward", &AdvertismentController::ShowReward);
}
