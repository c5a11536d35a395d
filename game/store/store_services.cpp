/*
 * Holds the one set of settings and SDKs that the store components share. The accessors go through
 * Ready, which loads the settings file and installs the simulated SDKs when no settings are held;
 * Use replaces the whole set and UseSdks only the SDKs. Use and Reset destroy the held settings,
 * so a reference from Settings must not be kept across them.
 */
#include "game/store/store_services.h"

#include "engine/core/loop.h"
#include "game/store/store_log.h"

namespace {
struct Services {
    std::unique_ptr<StoreSettings> settings;
    std::shared_ptr<IAdSdk> ad;
    std::shared_ptr<IStoreLoginSdk> login;
    std::shared_ptr<StoreSim::SimSettings> simSettings;
    std::shared_ptr<StoreSim::SimRecord> simRecord;
};
Services& S() {
    static Services s;
    return s;
}

void Install(StoreSettings settings) {
    Services& s = S();
    // Has to come before the settings are moved away on the next line.
    StoreLog::SetSecrets(settings.Secrets());
    s.settings = std::make_unique<StoreSettings>(std::move(settings));
    // A copy that both simulated SDKs share: a change made through SimSettings reaches them but
    // leaves the stored settings as they were.
    s.simSettings = std::make_shared<StoreSim::SimSettings>(s.settings->sim);
    s.simRecord = std::make_shared<StoreSim::SimRecord>();
    s.ad = std::make_shared<StoreSim::SimAdSdk>(s.simSettings, s.simRecord);
    s.login = std::make_shared<StoreSim::SimLoginSdk>(s.simSettings, s.simRecord);
}

Services& Ready() {
    Services& s = S();
    if (!s.settings) Install(StoreSettingsFile::Load(StoreSettingsFile::Path()));
    return s;
}

[[maybe_unused]] const bool resetWired = [] {
    engine::Loop::AddResetHook([] { StoreServices::Reset(); });
    return true;
}();
}  // namespace

IAdSdk& StoreServices::Ad() { return *Ready().ad; }
IStoreLoginSdk& StoreServices::Login() { return *Ready().login; }
const StoreSettings& StoreServices::Settings() { return *Ready().settings; }

void StoreServices::Use(StoreSettings settings) { Install(std::move(settings)); }

void StoreServices::UseSdks(std::shared_ptr<IAdSdk> ad, std::shared_ptr<IStoreLoginSdk> login) {
    // Going through Ready first fills in the settings; otherwise the next accessor would find none
    // and install the simulated SDKs over these.
    Services& s = Ready();
    s.ad = std::move(ad);
    s.login = std::move(login);
    s.simSettings.reset();
    s.simRecord.reset();
}

StoreSim::SimRecord* StoreServices::SimRecord() { return Ready().simRecord.get(); }
StoreSim::SimSettings* StoreServices::SimSettings() { return Ready().simSettings.get(); }

void StoreServices::Reset() {
    S() = Services{};
    StoreLog::Reset();
}
