#pragma once
// Which store SDK stands behind the store components: the simulated one here, a phone adapter on
// the device (installed through UseSdks). The settings are read on first use; the world reset
// drops everything, so the next use reads them again.
#include <memory>

#include "game/store/ad_sdk.h"
#include "game/store/sim/sim_store.h"
#include "game/store/store_login_sdk.h"
#include "game/store/store_settings.h"

class StoreServices {
public:
    StoreServices() = delete;

    static IAdSdk& Ad();
    static IStoreLoginSdk& Login();
    static const StoreSettings& Settings();

    // These settings and a fresh simulated SDK (tests, tools).
    static void Use(StoreSettings settings);
    // Other SDKs behind the same interfaces, with the settings read as usual.
    static void UseSdks(std::shared_ptr<IAdSdk> ad, std::shared_ptr<IStoreLoginSdk> login);

    // The simulated SDK's record and live outcomes; none when another SDK is in use.
    static StoreSim::SimRecord* SimRecord();
    static StoreSim::SimSettings* SimSettings();

    static void Reset();
};
