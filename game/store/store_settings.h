#pragma once
// The store's settings: credentials, slot ids, the wait bound and the simulated SDK's outcomes.
// They live in settings/store.json in the persistent folder (MIMIC_STORE_CONFIG overrides the
// path) and never in the shipped data; assets/store.example.json shows the form with empty values.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace StoreSim {

enum class InitOutcome { Succeed, Fail, Timeout };
enum class LoadOutcome { Succeed, Fail, Timeout };
enum class ShowOutcome { Verified, Unverified, Skip, Close, VideoError, TimeOver, Click };
enum class AccountOutcome { Present, None, Fail, Timeout };
enum class LoginOutcome { Succeed, Cancel, Fail, Timeout };

// Frames between a call and each of its callbacks (a show's callbacks follow one another).
struct SimDelays {
    int init = 1;
    int splashLoad = 1;
    int splashShow = 1;
    int videoLoad = 1;
    int videoShow = 1;
    int currentAccount = 1;
    int login = 1;
};

struct SimSettings {
    InitOutcome init = InitOutcome::Succeed;
    LoadOutcome splashLoad = LoadOutcome::Succeed;
    ShowOutcome splashShow = ShowOutcome::TimeOver;  // a splash ends by running out its time
    LoadOutcome videoLoad = LoadOutcome::Succeed;
    ShowOutcome videoShow = ShowOutcome::Verified;
    AccountOutcome currentAccount = AccountOutcome::Present;
    LoginOutcome login = LoginOutcome::Succeed;
    int errorCode = 40001;
    std::optional<std::string> errorMessage = std::string("simulated failure");  // none: no message
    std::string unionId = "sim-union-0001";
    SimDelays delays;
    bool workerThread = false;  // post every callback from a worker thread
};

}  // namespace StoreSim

struct StoreSettings {
    std::string mediaId;
    std::string mediaKey;
    std::string clientId;
    std::string clientToken;
    // Slot ids at the ad network; 0 means no slot. The defaults are placeholders for the sim.
    long long portraitSplashId = 900001;
    long long landscapeSplashId = 900002;
    long long rewardVideoId = 900003;
    bool debugLog = true;
    // Real seconds a loader or the login waits for the SDK before it gives up.
    double waitSeconds = 10;
    StoreSim::SimSettings sim;

    // The configured credential values that no log line may show.
    std::vector<std::string> Secrets() const;
};

namespace StoreSettingsFile {
// MIMIC_STORE_CONFIG when set, else settings/store.json in the persistent folder.
std::filesystem::path Path();
// The settings at the path; a missing file gives the defaults and one information line, a
// malformed one the file helper's error line and the defaults, a bad key an error line naming it
// and that key's default.
StoreSettings Load(const std::filesystem::path& path);
StoreSettings Parse(const std::string& text, const std::filesystem::path& path);
}  // namespace StoreSettingsFile
