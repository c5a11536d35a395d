/*
 * Starts the advertising SDK with a configuration built from the store settings and fixed values,
 * and answers whether that start-up succeeded. Init begins the start-up; success is read from the
 * SDK's own flag through IsInited, not from the callback having run. A loader takes a deadline
 * from InitWaitDeadline, polls InitWaitOver, and then has to ask IsInited again.
 */
#include "game/store/zuv_ad_util.h"

#include <cstdio>
#include <memory>

#include "engine/core/time.h"
#include "game/store/store_log.h"
#include "game/store/store_services.h"

AdSdkConfig ZuvAdUtil::BuildConfig() {
    const StoreSettings& s = StoreServices::Settings();
    AdSdkConfig c;
    c.mediaId = s.mediaId;
    c.mediaName = "Vorthane";
    c.mediaKey = s.mediaKey;
    c.debugLog = s.debugLog;
    c.mediaVersion = "1";
    c.channel = "mirvak2";
    c.storeClientId = s.clientId;
    return c;
}

void ZuvAdUtil::Init() {
    StoreServices::Ad().Init(BuildConfig(), std::make_shared<FormalCustomControllerWrapper>(), &ZuvAdUtil::OnInitedCallBack);
}

void ZuvAdUtil::OnInitedCallBack() {
    // The SDK calls this at the end of every start-up, also a failed one: only its flag tells.
    if (IsInited()) StoreLog::Info("ZuvAd:广告初始化完成");
    else StoreLog::Error(std::string(StoreLog::kAdTag) + "ZuvAd 初始化失败");
}

void ZuvAdUtil::RequestPermission() {
    if (!IsInited()) {
        ShowText("ZuvAd 需要先初始化!");
        return;
    }
    StoreServices::Ad().RequestPermissionIfNecessary();
    ShowText("请求权限");
}

bool ZuvAdUtil::IsInited() { return StoreServices::Ad().IsInited(); }

void ZuvAdUtil::ShowText(std::string_view content) { StoreLog::Module(content); }

// A point in time, not a duration: called at 100 s with a wait of 12 s, it gives 112.
double ZuvAdUtil::InitWaitDeadline() { return engine::Time::realtimeSinceStartup() + StoreServices::Settings().waitSeconds; }

// True on success and on timeout alike, so the result alone does not tell the caller which one
// ended the wait.
bool ZuvAdUtil::InitWaitOver(double deadline) { return IsInited() || engine::Time::realtimeSinceStartup() >= deadline; }

void ZuvAdUtil::LogInitWaitTimeout() {
    StoreLog::Error(std::string(StoreLog::kAdTag) + "ZuvAd 初始化超时(" + StoreSecondsText(StoreServices::Settings().waitSeconds) +
                    " s),放弃加载");
}

std::string StoreSecondsText(double seconds) {
    char text[32];
    // %g drops trailing zeros and keeps six significant digits, so its longest result fits well
    // within the 32 bytes.
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}
