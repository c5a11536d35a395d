/*
 * Requests a splash advertisement, shows it and lets it go, holding at most one at a time.
 * LoadRoutine waits for the SDK, releases the previous splash and loads a new one; its load
 * listener calls PlaySplashAd, and the interaction listener releases the splash on skip or
 * time-over. Callbacks that carry an advertisement pass through Acting first, so a late one for a
 * replaced splash or a destroyed component changes nothing.
 */
#include "game/store/zuv_ad_splash.h"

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
}  // namespace

long long ZuvAdSplash::PORTRAIT_SPLASH_ID() { return StoreServices::Settings().portraitSplashId; }
long long ZuvAdSplash::LANDSCAPE_SPLASH_ID() { return StoreServices::Settings().landscapeSplashId; }

// True selects the landscape slot.
void ZuvAdSplash::Start() { LoadSplashAd(true); }

void ZuvAdSplash::OnDestroy() { ReleaseSplashAd(); }

void ZuvAdSplash::LoadSplashAd(bool isHorizontal) { StartRoutine(LoadRoutine(isHorizontal)); }

engine::Routine ZuvAdSplash::LoadRoutine(bool isHorizontal) {
    if (!ZuvAdUtil::IsInited()) {
        ZuvAdUtil::ShowText("ZuvAd 没有初始化!将自动初始化");
        ZuvAdUtil::Init();
        const double deadline = ZuvAdUtil::InitWaitDeadline();
        co_await engine::WaitUntil([deadline] { return ZuvAdUtil::InitWaitOver(deadline); });
        // The wait ends at the deadline as well as on success, so the state is asked again before
        // going on.
        if (!ZuvAdUtil::IsInited()) {
            ZuvAdUtil::LogInitWaitTimeout();
            co_return;
        }
        ZuvAdUtil::ShowText("ZuvAd 初始化完毕");
    }
    // Done after the wait, since another load may have stored a splash meanwhile. It also runs
    // when the slot turns out to be 0, so the old splash goes even if no new one is requested.
    ReleaseSplashAd();
    const long long slot = isHorizontal ? LANDSCAPE_SPLASH_ID() : PORTRAIT_SPLASH_ID();
    if (slot == 0) {
        StoreLog::Info(std::string("ZuvAdSplash: no ") + (isHorizontal ? "landscape" : "portrait") +
                       " splash slot is set, no splash is requested");
        co_return;
    }
    AdRequest request;
    request.slotId = slot;
    _splashAd = StoreServices::Ad().CreateSplashAd(request);
    if (!_splashAd) co_return;
    // The listener is set before Load, so that the result has somewhere to arrive.
    _splashAd->SetLoadListener(std::make_shared<SplashAdLoadListener>(this));
    _splashAd->Load();
}

void ZuvAdSplash::PlaySplashAd() {
    if (!ZuvAdUtil::IsInited()) {
        ZuvAdUtil::ShowText("ZuvAd 需要先初始化!");
        return;
    }
    if (!_splashAd) {
        StoreLog::Error(Ad("未加载好视频,无法播放!"));
        return;
    }
    _splashAd->SetInteractionListener(std::make_shared<SplashInteractionListener>(this));
    _splashAd->Show();
}

void ZuvAdSplash::ReleaseSplashAd() {
    if (!_splashAd) return;
    // The member is emptied before Dispose, so a callback made during Dispose fails Holds and a
    // nested release returns at once. The local keeps the advertisement alive until Dispose is
    // done.
    std::shared_ptr<ISplashAd> ad = std::move(_splashAd);
    _splashAd.reset();
    ad->Dispose();
}

void SplashAdLoadListener::OnSplashAdLoad(ISplashAd* ad) {
    ZuvAdSplash* owner = Acting(_owner.get(), ad, "OnSplashAdLoad");
    if (!owner) return;
    ZuvAdUtil::ShowText(Ad(TypeOf(ad) + "广告 OnSplashAdLoad! ad != null: " + NotNull(ad) + " "));
    owner->PlaySplashAd();
}

// No advertisement comes with this callback, so there is nothing to check against the owner; it
// only logs, writing NULL when there is no message.
void SplashAdLoadListener::OnError(int code, const std::optional<std::string>& message) {
    StoreLog::Error("加载Splash错误! 错误 code: " + std::to_string(code) + " message: " + message.value_or("NULL"));
}

void SplashInteractionListener::OnAdSkip(ISplashAd* ad) {
    ZuvAdSplash* owner = Acting(_owner.get(), ad, "OnAdSkip");
    if (!owner) return;
    ZuvAdUtil::ShowText(Ad(TypeOf(ad) + "视频 OnAdSkip"));
    // Comes last, because the log text above still reads the type from the advertisement, which
    // may be destroyed by the release.
    owner->ReleaseSplashAd();
}

void SplashInteractionListener::OnAdTimeOver(ISplashAd* ad) {
    ZuvAdSplash* owner = Acting(_owner.get(), ad, "OnAdTimeOver");
    if (!owner) return;
    ZuvAdUtil::ShowText(Ad(TypeOf(ad) + "视频 OnAdTimeOver"));
    owner->ReleaseSplashAd();
}

// A click or show is only logged; the splash stays held until skip, time-over, a new load or the
// component's destruction.
void SplashInteractionListener::OnAdClick(ISplashAd* ad) {
    if (!Acting(_owner.get(), ad, "OnAdClick")) return;
    ZuvAdUtil::ShowText(Ad(TypeOf(ad) + " OnAdClick"));
}

void SplashInteractionListener::OnAdShow(ISplashAd* ad) {
    if (!Acting(_owner.get(), ad, "OnAdShow")) return;
    ZuvAdUtil::ShowText(Ad(TypeOf(ad) + " OnAdShow"));
}

MIMIC_REGISTER(ZuvAdSplash) {
    type.method("LoadSplashAd", &ZuvAdSplash::LoadSplashAd).method("PlaySplashAd", &ZuvAdSplash::PlaySplashAd);
}
