#pragma once
// The splash advertisement: loaded at first start and shown as soon as it has loaded.
#include <memory>

#include "engine/core/component.h"
#include "engine/routine/routine.h"
#include "game/store/ad_sdk.h"

class ZuvAdSplash : public engine::Component {
public:
    // The slot ids come from the store settings; 0 means no slot.
    static long long PORTRAIT_SPLASH_ID();
    static long long LANDSCAPE_SPLASH_ID();

    // Runs across frames: waits for the SDK's start-up, then requests, holds and loads a splash.
    void LoadSplashAd(bool isHorizontal);
    void PlaySplashAd();

    // For the listeners.
    bool Holds(const IAd* ad) const { return ad && ad == _splashAd.get(); }
    void ReleaseSplashAd();
    const std::shared_ptr<ISplashAd>& splashAd() const { return _splashAd; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LoadRoutine(bool isHorizontal);
    std::shared_ptr<ISplashAd> _splashAd;
};

// Loading of a splash; holds its owner by a safe reference.
class SplashAdLoadListener : public ISplashAdLoadListener {
public:
    explicit SplashAdLoadListener(ZuvAdSplash* owner) : _owner(owner) {}
    void OnSplashAdLoad(ISplashAd* ad) override;
    void OnError(int code, const std::optional<std::string>& message) override;

private:
    engine::Ref<ZuvAdSplash> _owner;
};

// Showing of a splash; skip and time-over release it.
class SplashInteractionListener : public ISplashInteractionListener {
public:
    explicit SplashInteractionListener(ZuvAdSplash* owner) : _owner(owner) {}
    void OnAdSkip(ISplashAd* ad) override;
    void OnAdTimeOver(ISplashAd* ad) override;
    void OnAdClick(ISplashAd* ad) override;
    void OnAdShow(ISplashAd* ad) override;

private:
    engine::Ref<ZuvAdSplash> _owner;
};
