#pragma once
// The rewarded video. Its reward event list fires only when the SDK reports the reward as
// verified, at most once per video; closing, skipping or a reward check releases the video.
#include <memory>

#include "engine/core/component.h"
#include "engine/reflect/event_list.h"
#include "engine/routine/routine.h"
#include "game/store/ad_sdk.h"

class ZuvReward : public engine::Component {
public:
    static constexpr const char* kRewardName = "Vorthane-安卓-激励";
    static constexpr int kRewardCount = 9;

    // The rewarded-video slot id; 0 takes the store settings' slot.
    long long rewardIdH = 0;
    engine::EventList rewardAction;

    // Runs across frames: permission, start-up wait, then a new video is requested and loaded;
    // with autoPlay it shows as soon as it has loaded.
    void LoadRewardVideoAd(bool autoPlay);
    void ClearCache();
    void AutoPlay();
    void PlayRewardVideoAd();

    // For the listeners.
    bool Holds(const IAd* ad) const { return ad && ad == _rewardVideoAd.get(); }
    void Reward() { rewardAction.Invoke(); }
    const std::shared_ptr<IRewardVideoAd>& rewardVideoAd() const { return _rewardVideoAd; }
    long long SlotId() const;

protected:
    void OnDestroy() override;

private:
    engine::Routine LoadRoutine(bool autoPlay);
    std::shared_ptr<IRewardVideoAd> _rewardVideoAd;
};

// Loading of a video; with an owner (autoPlay) it plays the video once loaded.
class RewardVideoAdLoadListener : public IRewardVideoAdLoadListener {
public:
    explicit RewardVideoAdLoadListener(ZuvReward* owner) : _owner(owner), _hasOwner(owner != nullptr) {}
    void OnRewardVideoAdCached(IRewardVideoAd* ad) override;
    void OnRewardVideoAdLoad(IRewardVideoAd* ad) override;
    void OnError(int code, const std::optional<std::string>& message) override;

private:
    engine::Ref<ZuvReward> _owner;
    bool _hasOwner;
};

// Showing of a video: the reward, and the release at its end.
class RewardVideoInteractionListener : public IRewardVideoInteractionListener {
public:
    explicit RewardVideoInteractionListener(ZuvReward* owner) : _owner(owner) {}
    void OnAdShow(IRewardVideoAd* ad) override;
    void OnAdClose(IRewardVideoAd* ad) override;
    void OnVideoComplete(IRewardVideoAd* ad) override;
    void OnVideoError(IRewardVideoAd* ad) override;
    void OnRewardVerify(IRewardVideoAd* ad, bool rewardVerify, int rewardAmount,
                        const std::optional<std::string>& rewardName, int code,
                        const std::optional<std::string>& msg) override;
    void OnSkippedVideo(IRewardVideoAd* ad) override;
    void OnAdClick(IRewardVideoAd* ad) override;

private:
    engine::Ref<ZuvReward> _owner;
};
