/*
 * Holds one rewarded video at a time, shows it and pays out when the SDK verifies the reward.
 * LoadRoutine starts the SDK if needed, releases the previous video, creates the next and gives it
 * a load listener, which plays it at once under autoPlay. PlayRewardVideoAd attaches the
 * interaction listener, and the callbacks that act on the component first pass through Acting.
 * They share _rewardVideoAd, which is set on creation and emptied by ClearCache.
 */
#include "game/store/zuv_reward.h"

#include "engine/reflect/registry.h"
#include "game/store/store_listener.h"
#include "game/store/store_log.h"
#include "game/store/store_services.h"
#include "game/store/zuv_ad_util.h"

using StoreListener::Acting;
using StoreListener::NotNull;
using StoreListener::TypeOf;

namespace {
std::string Ad(std::string_view text) { return std::string(StoreLog::kAdTag).append(text); }
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

// The component's own id wins. With rewardIdH 0 and a settings id of 55 the result is 55; with
// both 0 it is 0, which LoadRoutine takes as no slot.
long long ZuvReward::SlotId() const { return rewardIdH != 0 ? rewardIdH : StoreServices::Settings().rewardVideoId; }

// Disposes of a video still held, so that it does not outlive the component.
void ZuvReward::OnDestroy() { ClearCache(); }

void ZuvReward::LoadRewardVideoAd(bool autoPlay) { StartRoutine(LoadRoutine(autoPlay)); }

engine::Routine ZuvReward::LoadRoutine(bool autoPlay) {
    ZuvAdUtil::RequestPermission();
    if (!ZuvAdUtil::IsInited()) {
        ZuvAdUtil::ShowText("ZuvAd 没有初始化!将自动初始化");
        ZuvAdUtil::Init();
        // Fixed once and captured by value; computed inside the wait test, it would move ahead
        // with each poll and never be reached.
        const double deadline = ZuvAdUtil::InitWaitDeadline();
        co_await engine::WaitUntil([deadline] { return ZuvAdUtil::InitWaitOver(deadline); });
        if (!ZuvAdUtil::IsInited()) {
            ZuvAdUtil::LogInitWaitTimeout();
            co_return;
        }
        ZuvAdUtil::ShowText("ZuvAd 初始化完毕");
    }
    // Comes after the start-up wait, so a timeout leaves an earlier video held, but before the
    // slot check, so a load without a slot still releases it.
    ClearCache();
    const long long slot = SlotId();
    if (slot == 0) {
        StoreLog::Info("ZuvReward: no rewarded-video slot is set, no video is requested");
        co_return;
    }
    AdRequest request;
    request.slotId = slot;
    request.rewardName = kRewardName;
    request.rewardCount = kRewardCount;
    _rewardVideoAd = StoreServices::Ad().CreateRewardVideoAd(request);
    if (!_rewardVideoAd) co_return;
    // The listener is attached before Load, so that a result reported during that call already has
    // a receiver. A null owner makes it log the load and play nothing.
    _rewardVideoAd->SetLoadListener(std::make_shared<RewardVideoAdLoadListener>(autoPlay ? this : nullptr));
    _rewardVideoAd->Load();
}

void ZuvReward::ClearCache() {
    if (!_rewardVideoAd) return;
    // The member is emptied before Dispose, and the local pointer keeps the video alive for that
    // call. If Dispose calls back into this component, Holds is already false and a nested
    // ClearCache returns at once, so the video is not disposed of twice.
    std::shared_ptr<IRewardVideoAd> ad = std::move(_rewardVideoAd);
    _rewardVideoAd.reset();
    ad->Dispose();
}

void ZuvReward::AutoPlay() {
    // A held video is shown; with none held, a new one is requested that plays itself after
    // loading.
    if (_rewardVideoAd) PlayRewardVideoAd();
    else LoadRewardVideoAd(true);
}

void ZuvReward::PlayRewardVideoAd() {
    if (!ZuvAdUtil::IsInited()) {
        ZuvAdUtil::ShowText("ZuvAd 需要先初始化!");
        return;
    }
    if (!_rewardVideoAd) {
        StoreLog::Error(Ad("未加载好视频,无法播放!"));
        return;
    }
    // A new listener for each showing. It keeps a Ref to this component instead of a plain
    // pointer, so it can notice that the component was destroyed while the video ran.
    _rewardVideoAd->SetInteractionListener(std::make_shared<RewardVideoInteractionListener>(this));
    _rewardVideoAd->Show();
}

void RewardVideoAdLoadListener::OnRewardVideoAdCached(IRewardVideoAd* ad) {
    ZuvAdUtil::ShowText(TypeOf(ad) + "素材 Cached 完毕! ad != null: " + NotNull(ad));
}

void RewardVideoAdLoadListener::OnRewardVideoAdLoad(IRewardVideoAd* ad) {
    // An empty _owner has two meanings: none was given, or it has since been destroyed. _hasOwner
    // keeps them apart, so a plain load is logged here, while an autoPlay load goes on to the
    // owner check and plays only if that passes.
    if (!_hasOwner) {
        ZuvAdUtil::ShowText(TypeOf(ad) + "素材 Load 完毕! ad != null: " + NotNull(ad));
        return;
    }
    ZuvReward* owner = Acting(_owner.get(), ad, "OnRewardVideoAdLoad");
    if (!owner) return;
    ZuvAdUtil::ShowText(TypeOf(ad) + "素材 Load 完毕! ad != null: " + NotNull(ad));
    owner->PlayRewardVideoAd();
}

void RewardVideoAdLoadListener::OnError(int code, const std::optional<std::string>& message) {
    StoreLog::Error("加载激励视频错误! 错误 code: " + std::to_string(code) + " message: " + message.value_or("NULL"));
}

void RewardVideoInteractionListener::OnAdShow(IRewardVideoAd* ad) {
    if (!Acting(_owner.get(), ad, "OnAdShow")) return;
    ZuvAdUtil::ShowText(Ad(TypeOf(ad) + " OnAdShow"));
}

void RewardVideoInteractionListener::OnAdClose(IRewardVideoAd* ad) {
    ZuvReward* owner = Acting(_owner.get(), ad, "OnAdClose");
    if (!owner) return;
    const std::string type = TypeOf(ad);  // the video is released below
    owner->ClearCache();
    ZuvAdUtil::ShowText(Ad(type + " OnAdClose"));
}

// Watching to the end pays nothing by itself and leaves the video held; the reward waits for
// OnRewardVerify.
void RewardVideoInteractionListener::OnVideoComplete(IRewardVideoAd* ad) {
    if (!Acting(_owner.get(), ad, "OnVideoComplete")) return;
    ZuvAdUtil::ShowText(Ad(TypeOf(ad) + " OnVideoComplete"));
}

void RewardVideoInteractionListener::OnVideoError(IRewardVideoAd* ad) {
    if (!Acting(_owner.get(), ad, "OnVideoError")) return;
    ZuvAdUtil::ShowText(Ad(TypeOf(ad) + " OnVideoError"));
}

void RewardVideoInteractionListener::OnRewardVerify(IRewardVideoAd* ad, bool rewardVerify, int rewardAmount,
                                                    const std::optional<std::string>& rewardName, int code,
                                                    const std::optional<std::string>& msg) {
    // A second check of the same video, or one for a released video, is stale here: at most one
    // reward per video.
    ZuvReward* owner = Acting(_owner.get(), ad, "OnRewardVerify");
    // Leaving here skips both the reward and the release, so a stale check cannot dispose of a
    // newer video that the component may hold by now.
    if (!owner) return;
    // Read while the video is still held, because both the reward's listeners and ClearCache can
    // release it before the log line is built.
    const std::string type = TypeOf(ad);
    // Becomes empty if the component is destroyed during Reward, which the plain owner pointer
    // would not show.
    engine::Ref<ZuvReward> keep(owner);
    // A check that reports false pays nothing but still releases the video below. The amount and
    // name from the SDK are just logged; what the player gets is decided by the listeners in
    // rewardAction.
    if (rewardVerify) owner->Reward();
    // The reward's listeners may have destroyed the board; a destroyed one released its video.
    if (ZuvReward* still = keep.get()) still->ClearCache();
    ZuvAdUtil::ShowText(Ad(type + " OnRewardVerify rewardVerify: " + TrueFalse(rewardVerify) +
                           " rewardAmount: " + std::to_string(rewardAmount) + " rewardName: " +
                           rewardName.value_or("NULL") + " code: " + std::to_string(code) +
                           " msg: " + msg.value_or("NULL")));
}

void RewardVideoInteractionListener::OnSkippedVideo(IRewardVideoAd* ad) {
    ZuvReward* owner = Acting(_owner.get(), ad, "OnSkippedVideo");
    if (!owner) return;
    // Copied first, since ClearCache may destroy the object that ad points to.
    const std::string type = TypeOf(ad);
    owner->ClearCache();
    ZuvAdUtil::ShowText(Ad(type + " OnSkippedVideo"));
}

void RewardVideoInteractionListener::OnAdClick(IRewardVideoAd* ad) {
    if (!Acting(_owner.get(), ad, "OnAdClick")) return;
    ZuvAdUtil::ShowText(Ad(TypeOf(ad) + " OnAdClick"));
    StoreLog::Error("激励视频 点击");
}

MIMIC_REGISTER(ZuvReward) {
    using C = ZuvReward;
    type.field("rewardIdH", &C::rewardIdH)
        .field("rewardAction", &C::rewardAction)
        .method("LoadRewardVideoAd", &C::LoadRewardVideoAd)
        .method("ClearCache", &C::ClearCache)
        .method("AutoPlay", &C::AutoPlay)
        .method("PlayRewardVideoAd", &C::PlayRewardVideoAd);
}
