#pragma once
// The simulated store SDK: the advertising and login interfaces answered from the settings'
// outcomes, each callback a set number of frames after its call. Every callback reaches the game
// through the engine's main-thread queue; with `workerThread` the post (or a task's completion)
// is made from a worker thread. The sim also records what the game gave it, for tests.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/store/ad_sdk.h"
#include "game/store/store_login_sdk.h"
#include "game/store/store_settings.h"

namespace StoreSim {

// The privacy controller's answers as the sim read them at start-up.
struct PrivacyAnswers {
    bool canUseLocation = true;
    bool hasLocation = true;
    bool canUsePhoneState = true;
    std::string devImei = "?";
    bool canUseWifiState = true;
    bool canUseWriteExternal = true;
    bool hasDevOaid = true;
    bool canReadAppList = true;
    bool canUseAndroidId = true;
    bool hasCustomUser = true;
    bool operator==(const PrivacyAnswers&) const = default;
};

struct SimRecord {
    int initCalls = 0;
    std::optional<AdSdkConfig> config;
    std::optional<PrivacyAnswers> privacy;
    int permissionRequests = 0;
    std::vector<AdRequest> requests;
    int loads = 0;
    int shows = 0;
    int disposes = 0;
    std::optional<StoreLoginOptions> loginOptions;
    std::vector<std::vector<std::string>> loginScopes;
    int accountQueries = 0;
};

// Runs `call` on the main thread `frames` frames from now (at least the next frame).
void DeliverLater(int frames, bool fromWorker, std::function<void()> call);

class SimAdSdk : public IAdSdk {
public:
    SimAdSdk(std::shared_ptr<SimSettings> settings, std::shared_ptr<SimRecord> record);
    void Init(const AdSdkConfig& config, std::shared_ptr<IAdCustomController> privacy,
              std::function<void()> onInited) override;
    bool IsInited() const override;
    void RequestPermissionIfNecessary() override;
    std::shared_ptr<ISplashAd> CreateSplashAd(const AdRequest& request) override;
    std::shared_ptr<IRewardVideoAd> CreateRewardVideoAd(const AdRequest& request) override;

private:
    std::shared_ptr<SimSettings> _settings;
    std::shared_ptr<SimRecord> _record;
    std::shared_ptr<bool> _inited;
};

class SimLoginSdk : public IStoreLoginSdk {
public:
    SimLoginSdk(std::shared_ptr<SimSettings> settings, std::shared_ptr<SimRecord> record);
    void Init(const StoreLoginOptions& options) override;
    std::shared_ptr<StoreTask<std::optional<StoreAccount>>> GetCurrentAccount() override;
    std::shared_ptr<StoreTask<StoreAccount>> Login(const std::vector<std::string>& scopes) override;

private:
    std::shared_ptr<SimSettings> _settings;
    std::shared_ptr<SimRecord> _record;
};

}  // namespace StoreSim
