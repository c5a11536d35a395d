#pragma once
// The store's advertising SDK as the game uses it. The components call only this interface;
// `StoreServices` decides which implementation stands behind it (the simulated SDK on the desktop,
// a phone adapter on the device). Implementations deliver every callback on the main thread, and
// an advertisement passed to a listener stays alive for the length of that call, also after Dispose.
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Start-up configuration.
struct AdSdkConfig {
    std::string mediaId;
    std::string mediaName;
    std::string mediaKey;
    bool debugLog = false;
    std::string mediaVersion;
    std::string channel;
    std::string storeClientId;
};

struct AdLocation {
    double latitude = 0;
    double longitude = 0;
};

// The privacy answers the SDK asks for.
class IAdCustomController {
public:
    virtual ~IAdCustomController() = default;
    virtual bool CanUseLocation() const = 0;
    virtual std::optional<AdLocation> GetLocation() const = 0;
    virtual bool CanUsePhoneState() const = 0;
    virtual std::string GetDevImei() const = 0;
    virtual bool CanUseWifiState() const = 0;
    virtual bool CanUseWriteExternal() const = 0;
    virtual std::optional<std::string> GetDevOaid() const = 0;
    virtual bool CanReadAppList() const = 0;
    virtual bool CanUseAndroidId() const = 0;
    virtual std::optional<std::string> GetCustomUser() const = 0;
};

// An advertisement request: the slot, and for rewarded videos the reward.
struct AdRequest {
    long long slotId = 0;
    std::string rewardName;
    int rewardCount = 0;
};

class ISplashAd;
class IRewardVideoAd;

// Listener interfaces. A message the SDK does not give arrives as none.
class ISplashAdLoadListener {
public:
    virtual ~ISplashAdLoadListener() = default;
    virtual void OnSplashAdLoad(ISplashAd* ad) = 0;
    virtual void OnError(int code, const std::optional<std::string>& message) = 0;
};

class ISplashInteractionListener {
public:
    virtual ~ISplashInteractionListener() = default;
    virtual void OnAdSkip(ISplashAd* ad) = 0;
    virtual void OnAdTimeOver(ISplashAd* ad) = 0;
    virtual void OnAdClick(ISplashAd* ad) = 0;
    virtual void OnAdShow(ISplashAd* ad) = 0;
};

class IRewardVideoAdLoadListener {
public:
    virtual ~IRewardVideoAdLoadListener() = default;
    virtual void OnRewardVideoAdCached(IRewardVideoAd* ad) = 0;
    virtual void OnRewardVideoAdLoad(IRewardVideoAd* ad) = 0;
    virtual void OnError(int code, const std::optional<std::string>& message) = 0;
};

class IRewardVideoInteractionListener {
public:
    virtual ~IRewardVideoInteractionListener() = default;
    virtual void OnAdShow(IRewardVideoAd* ad) = 0;
    virtual void OnAdClose(IRewardVideoAd* ad) = 0;
    virtual void OnVideoComplete(IRewardVideoAd* ad) = 0;
    virtual void OnVideoError(IRewardVideoAd* ad) = 0;
    virtual void OnRewardVerify(IRewardVideoAd* ad, bool rewardVerify, int rewardAmount,
                                const std::optional<std::string>& rewardName, int code,
                                const std::optional<std::string>& msg) = 0;
    virtual void OnSkippedVideo(IRewardVideoAd* ad) = 0;
    virtual void OnAdClick(IRewardVideoAd* ad) = 0;
};

// An advertisement object made from a request: load, show, release.
class IAd {
public:
    virtual ~IAd() = default;
    virtual std::string GetAdType() const = 0;
    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Dispose() = 0;
};

class ISplashAd : public IAd {
public:
    virtual void SetLoadListener(std::shared_ptr<ISplashAdLoadListener> listener) = 0;
    virtual void SetInteractionListener(std::shared_ptr<ISplashInteractionListener> listener) = 0;
};

class IRewardVideoAd : public IAd {
public:
    virtual void SetLoadListener(std::shared_ptr<IRewardVideoAdLoadListener> listener) = 0;
    virtual void SetInteractionListener(std::shared_ptr<IRewardVideoInteractionListener> listener) = 0;
};

class IAdSdk {
public:
    virtual ~IAdSdk() = default;
    // May be called again while a start-up is pending; only IsInited tells the outcome.
    virtual void Init(const AdSdkConfig& config, std::shared_ptr<IAdCustomController> privacy,
                      std::function<void()> onInited) = 0;
    virtual bool IsInited() const = 0;
    virtual void RequestPermissionIfNecessary() = 0;
    virtual std::shared_ptr<ISplashAd> CreateSplashAd(const AdRequest& request) = 0;
    virtual std::shared_ptr<IRewardVideoAd> CreateRewardVideoAd(const AdRequest& request) = 0;
};
