#pragma once
// Start-up of the advertising SDK with the game's configuration, the privacy answers, and the
// module's log line.
#include <optional>
#include <string>
#include <string_view>

#include "game/store/ad_sdk.h"

class ZuvAdUtil {
public:
    ZuvAdUtil() = delete;

    // The privacy answers handed to the SDK: the game allows it nothing.
    class FormalCustomControllerWrapper : public IAdCustomController {
    public:
        bool CanUseLocation() const override { return false; }
        std::optional<AdLocation> GetLocation() const override { return std::nullopt; }
        bool CanUsePhoneState() const override { return false; }
        std::string GetDevImei() const override { return ""; }
        bool CanUseWifiState() const override { return false; }
        bool CanUseWriteExternal() const override { return false; }
        std::optional<std::string> GetDevOaid() const override { return std::nullopt; }
        bool CanReadAppList() const override { return false; }
        bool CanUseAndroidId() const override { return false; }
        std::optional<std::string> GetCustomUser() const override { return std::nullopt; }
    };

    static AdSdkConfig BuildConfig();
    static void Init();
    static void OnInitedCallBack();
    static void RequestPermission();
    static bool IsInited();
    // One information line: the module tag, the content as it is, " | Time: " and the local time.
    static void ShowText(std::string_view content);

    // The loaders' wait for start-up: the real time at which it gives up, and its error line.
    static double InitWaitDeadline();
    static bool InitWaitOver(double deadline);
    static void LogInitWaitTimeout();
};

// "12" for 12, "0.5" for 0.5: how the game writes a number of seconds.
std::string StoreSecondsText(double seconds);
