/*
 * Runs the store components against the simulated SDK from one table and compares the log, the
 * reward count and the release of the advertisement with fixed expectations. Rows() supplies the
 * table; a row changes the settings, then acts on a Scene that adds components and counts their
 * rewards. The test loop resets the world, installs the settings, may finish the SDK start-up, and
 * then captures the log while the row acts and frames pass. The simulator's record is shared
 * through StoreServices, so world and settings have to be renewed before the next row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/lifecycle.h"
#include "engine/core/scene.h"
#include "game/store/advertisment_controller.h"
#include "game/store/zuv_ad_splash.h"
#include "game/store/zuv_ad_util.h"
#include "game/store/zuv_login.h"
#include "game/store/zuv_reward.h"
#include "store_fixture.h"

using namespace store_test;
using StoreSim::AccountOutcome;
using StoreSim::InitOutcome;
using StoreSim::LoadOutcome;
using StoreSim::LoginOutcome;
using StoreSim::ShowOutcome;

namespace {
// An SDK text with format characters and a configured secret in it.
const std::string kHostileMessage = std::string("bad {0} %s %n ") + kKey;
// The key at the end of kHostileMessage comes out as ***, while {0}, %s and %n must come through
// unchanged, which shows that the text is not used as a format string.
const std::string kHostileLogged = "bad {0} %s %n ***";
const std::string kReward = "Vorthane-安卓-激励";

struct Row;

// What a row acts on; it counts rewards and tells whether the held advertisement was released.
struct Scene {
    engine::Ref<ZuvAdSplash> splash;
    engine::Ref<ZuvReward> reward;
    engine::Ref<AdvertismentController> controller;
    int rewards = 0;

    ZuvAdSplash* AddSplash() {
        splash = engine::World::CreateGameObject("Splash")->AddComponent<ZuvAdSplash>();
        return splash.get();
    }
    ZuvReward* AddReward() {
        reward = engine::World::CreateGameObject("VideoForGold")->AddComponent<ZuvReward>();
        // The listener keeps a plain pointer to this Scene, so the Scene must stay at its address
        // and outlive the frames in which a reward can fire.
        reward->rewardAction.AddListener([this] { ++rewards; });
        return reward.get();
    }
    void AddLogin() { engine::World::CreateGameObject("Login")->AddComponent<ZuvLogin>(); }
    void AddSimulatedAd(bool withManager) {
        if (withManager) engine::World::CreateGameObject("Manager")->AddComponent<AdvertismentManager>();
        controller = engine::World::CreateGameObject("AdButton")->AddComponent<AdvertismentController>();
        controller->callback.AddListener([this] { ++rewards; });
    }
    // An empty holder alone proves nothing, because it is also empty before anything was
    // requested. The dispose count must be above zero as well: with a landscape slot of 0 no
    // splash is requested, disposes stays 0 and the answer is false. Rows with a login or a
    // simulated advertisement set neither reference and get false too.
    bool Released() const {
        if (ZuvAdSplash* s = splash.get()) return !s->splashAd() && StoreServices::SimRecord()->disposes > 0;
        if (ZuvReward* r = reward.get()) return !r->rewardVideoAd() && StoreServices::SimRecord()->disposes > 0;
        return false;
    }
};

// One case of the table. The initialisers in Rows() are positional, so a new field belongs at the
// end with a default, or the rows shift their meaning.
struct Row {
    const char* name;
    // The first argument is the sim member of the second, so both write to the same settings
    // object, and they do so before it is installed.
    std::function<void(StoreSim::SimSettings&, StoreSettings&)> configure;
    bool preInit;  // the SDK is initialised before the row's log starts
    std::function<void(Scene&, std::function<void(int)> frames)> act;
    std::vector<Line> lines;
    int rewards = 0;
    bool released = false;
    std::function<void(const StoreSim::SimRecord&)> check = nullptr;
};

void Same(StoreSim::SimSettings&, StoreSettings&) {}

// Expected when a component has to start the SDK itself, so rows with preInit true leave it out.
// The middle line is a plain Info line without module tag and time, unlike its neighbours.
const std::vector<Line> kAutoInit = {M("ZuvAd 没有初始化!将自动初始化"), I("ZuvAd:广告初始化完成"), M("ZuvAd 初始化完毕")};
const std::vector<Line> kVideoLoaded = {M("RewardVideo素材 Cached 完毕! ad != null: True"),
                                        M("RewardVideo素材 Load 完毕! ad != null: True")};

std::vector<Line> Join(std::initializer_list<std::vector<Line>> parts) {
    std::vector<Line> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Builds the table anew. Texts are compared character by character, so details such as the space
// after True in the splash load line are part of the expectation.
std::vector<Row> Rows() {
    auto splash = [](Scene& s, auto) { s.AddSplash(); };
    auto autoPlay = [](Scene& s, auto) { s.AddReward()->AutoPlay(); };
    // Makes a configure function for a video outcome. The outcome is captured by value because the
    // returned function runs after show itself has returned.
    auto show = [](ShowOutcome o) { return [o](StoreSim::SimSettings& sim, StoreSettings&) { sim.videoShow = o; }; };
    return {
        {"splash at start: start-up, load, show, time over",
         Same, false, splash,
         Join({kAutoInit, {A("Splash广告 OnSplashAdLoad! ad != null: True "), A("Splash OnAdShow"), A("Splash视频 OnAdTimeOver")}}),
         0, true,
         [](const StoreSim::SimRecord& r) {
             // The configuration and privacy answers the SDK was given.
             ASSERT_TRUE(r.config && r.privacy);
             // The media id, key and client id come from TestSettings. The name, version, channel
             // and debug flag are not set there, so these expectations pin what the store code
             // supplies by itself.
             EXPECT_EQ(r.config->mediaId, "5001234");
             EXPECT_EQ(r.config->mediaName, "Vorthane");
             EXPECT_EQ(r.config->mediaKey, kKey);
             EXPECT_TRUE(r.config->debugLog);
             EXPECT_EQ(r.config->mediaVersion, "1");
             EXPECT_EQ(r.config->channel, "mirvak2");
             EXPECT_EQ(r.config->storeClientId, kClientId);
             // The whole answer set is compared at once, so turning on a single flag makes the row
             // fail.
             StoreSim::PrivacyAnswers none{false, false, false, "", false, false, false, false, false, false};
             EXPECT_EQ(*r.privacy, none);
             ASSERT_EQ(r.requests.size(), 1u);
             EXPECT_EQ(r.requests[0].slotId, 900002);  // start-up asks for landscape
         }},
        {"splash skipped", [](auto& sim, auto&) { sim.splashShow = ShowOutcome::Skip; }, true, splash,
         {A("Splash广告 OnSplashAdLoad! ad != null: True "), A("Splash OnAdShow"), A("Splash视频 OnAdSkip")}, 0, true},
        {"splash clicked stays held", [](auto& sim, auto&) { sim.splashShow = ShowOutcome::Click; }, true, splash,
         {A("Splash广告 OnSplashAdLoad! ad != null: True "), A("Splash OnAdShow"), A("Splash OnAdClick")}, 0, false},
        {"splash load error: the SDK's text as it is, secrets hidden",
         [](auto& sim, auto&) { sim.splashLoad = LoadOutcome::Fail; sim.errorMessage = kHostileMessage; }, true, splash,
         {E("加载Splash错误! 错误 code: 40001 message: " + kHostileLogged)}, 0, false},
        {"splash load error without a message",
         [](auto& sim, auto&) { sim.splashLoad = LoadOutcome::Fail; sim.errorMessage.reset(); }, true, splash,
         {E("加载Splash错误! 错误 code: 40001 message: NULL")}, 0, false},
        {"landscape slot 0 requests nothing", [](auto&, StoreSettings& s) { s.landscapeSplashId = 0; }, true, splash,
         {I("ZuvAdSplash: no landscape splash slot is set, no splash is requested")}, 0, false,
         [](const StoreSim::SimRecord& r) { EXPECT_TRUE(r.requests.empty()); }},
        {"play before start-up; the start-up never ends and the wait gives up",
         [](auto& sim, auto&) { sim.init = InitOutcome::Timeout; }, false,
         [](Scene& s, auto) { s.AddSplash()->PlaySplashAd(); },
         {M("ZuvAd 需要先初始化!"), M("ZuvAd 没有初始化!将自动初始化"), E("[mimic-AD] ZuvAd 初始化超时(0.1 s),放弃加载")}, 0, false,
         [](const StoreSim::SimRecord& r) { EXPECT_TRUE(r.requests.empty()); }},
        {"a failed start-up is not reported as done", [](auto& sim, auto&) { sim.init = InitOutcome::Fail; }, false, splash,
         {M("ZuvAd 没有初始化!将自动初始化"), E("[mimic-AD] ZuvAd 初始化失败"), E("[mimic-AD] ZuvAd 初始化超时(0.1 s),放弃加载")}, 0, false},
        {"play before any load", Same, true, [](Scene& s, auto) { s.AddReward()->PlayRewardVideoAd(); },
         {E("[mimic-AD] 未加载好视频,无法播放!")}, 0, false},
        {"auto play before start-up: permission refused, start-up, load, show, reward", Same, false, autoPlay,
         Join({{M("ZuvAd 需要先初始化!")}, kAutoInit, kVideoLoaded,
               {A("RewardVideo OnAdShow"), A("RewardVideo OnVideoComplete"),
                A("RewardVideo OnRewardVerify rewardVerify: True rewardAmount: 9 rewardName: " + kReward + " code: 0 msg: NULL")}}),
         1, true,
         [](const StoreSim::SimRecord& r) {
             // Guards the index below. A failed ASSERT leaves just this lambda; the loop still
             // goes on to the next row.
             ASSERT_EQ(r.requests.size(), 1u);
             EXPECT_EQ(r.requests[0].slotId, 900003);
             EXPECT_EQ(r.requests[0].rewardName, kReward);
             EXPECT_EQ(r.requests[0].rewardCount, 9);
             // The SDK was not started when AutoPlay ran, so the permission step ended in the line
             // that asks for initialisation first; video rows that load after preInit log 请求权限 in
             // its place.
             EXPECT_EQ(r.permissionRequests, 0);
         }},
        {"verify false: released, no reward", [](auto& sim, auto&) { sim.videoShow = ShowOutcome::Unverified; sim.errorMessage = kHostileMessage; },
         true, autoPlay,
         Join({{M("请求权限")}, kVideoLoaded,
               {A("RewardVideo OnAdShow"), A("RewardVideo OnVideoComplete"),
                A("RewardVideo OnRewardVerify rewardVerify: False rewardAmount: 0 rewardName: " + kReward + " code: 40001 msg: " + kHostileLogged)}}),
         0, true},
        {"skipped", show(ShowOutcome::Skip), true, autoPlay,
         Join({{M("请求权限")}, kVideoLoaded, {A("RewardVideo OnAdShow"), A("RewardVideo OnSkippedVideo")}}), 0, true},
        {"closed", show(ShowOutcome::Close), true, autoPlay,
         Join({{M("请求权限")}, kVideoLoaded, {A("RewardVideo OnAdShow"), A("RewardVideo OnAdClose")}}), 0, true},
        {"video error keeps it held", show(ShowOutcome::VideoError), true, autoPlay,
         Join({{M("请求权限")}, kVideoLoaded, {A("RewardVideo OnAdShow"), A("RewardVideo OnVideoError")}}), 0, false},
        {"clicked, with its error line", show(ShowOutcome::Click), true, autoPlay,
         Join({{M("请求权限")}, kVideoLoaded, {A("RewardVideo OnAdShow"), A("RewardVideo OnAdClick"), E("激励视频 点击")}}), 0, false},
        {"AutoPlay twice: the second plays the held video", show(ShowOutcome::Click), true,
         [](Scene& s, auto frames) {
             s.AddReward()->AutoPlay();
             // Twelve frames are enough for load, show and click. A click does not release the
             // video, so the second AutoPlay finds it still held.
             frames(12);
             s.reward->AutoPlay();
         },
         Join({{M("请求权限")}, kVideoLoaded,
               {A("RewardVideo OnAdShow"), A("RewardVideo OnAdClick"), E("激励视频 点击"), A("RewardVideo OnAdShow"),
                A("RewardVideo OnAdClick"), E("激励视频 点击")}}),
         0, false,
         [](const StoreSim::SimRecord& r) {
             // One request and two shows tell a replay of the held video from a second load.
             EXPECT_EQ(r.requests.size(), 1u);
             EXPECT_EQ(r.shows, 2);
         }},
        {"load(false) shows nothing until played", Same, true,
         [](Scene& s, auto frames) {
             s.AddReward()->LoadRewardVideoAd(false);
             // The load finishes here with no play pending, so the show count is still 0 and the
             // video is held for the explicit call below.
             frames(12);
             EXPECT_EQ(StoreServices::SimRecord()->shows, 0);
             ASSERT_NE(s.reward->rewardVideoAd(), nullptr);
             s.reward->PlayRewardVideoAd();
         },
         Join({{M("请求权限")}, kVideoLoaded,
               {A("RewardVideo OnAdShow"), A("RewardVideo OnVideoComplete"),
                A("RewardVideo OnRewardVerify rewardVerify: True rewardAmount: 9 rewardName: " + kReward + " code: 0 msg: NULL")}}),
         1, true},
        {"video load error without a message", [](auto& sim, auto&) { sim.videoLoad = LoadOutcome::Fail; sim.errorMessage.reset(); }, true,
         autoPlay, {M("请求权限"), E("加载激励视频错误! 错误 code: 40001 message: NULL")}, 0, false},
        {"a duplicate verify is stale and rewards nothing", Same, true,
         [](Scene& s, auto frames) {
             ZuvReward* r = s.AddReward();
             r->LoadRewardVideoAd(false);
             frames(12);
             // The shared pointer keeps the video object alive after the board lets go of it, so
             // its address is still valid for the late call.
             std::shared_ptr<IRewardVideoAd> video = r->rewardVideoAd();
             r->PlayRewardVideoAd();
             frames(12);
             // A second listener on the same board repeats the successful verify. Its arguments
             // are the same as before; the one difference is that the board no longer holds this
             // video, and that is what must stop a second reward.
             RewardVideoInteractionListener again(r);
             again.OnRewardVerify(video.get(), true, 9, kReward, 0, std::nullopt);
         },
         Join({{M("请求权限")}, kVideoLoaded,
               {A("RewardVideo OnAdShow"), A("RewardVideo OnVideoComplete"),
                A("RewardVideo OnRewardVerify rewardVerify: True rewardAmount: 9 rewardName: " + kReward + " code: 0 msg: NULL"),
                W("[mimic-AD] RewardVideo OnRewardVerify: not the held advertisement, ignored")}}),
         1, true},
        {"a load for a released video does not play", Same, true,
         [](Scene& s, auto) {
             ZuvReward* r = s.AddReward();
             r->AutoPlay();  // inited: the video is requested at once
             // No frame has passed since the request, so its answers are still on their way. The
             // cached line is still written, but the load answer meets a board that has dropped
             // the video: it is logged as ignored and the show count stays 0.
             r->ClearCache();
         },
         {M("请求权限"), M("RewardVideo素材 Cached 完毕! ad != null: True"),
          W("[mimic-AD] RewardVideo OnRewardVideoAdLoad: not the held advertisement, ignored")},
         0, true,
         [](const StoreSim::SimRecord& r) { EXPECT_EQ(r.shows, 0); }},
        {"account already present writes no line", Same, false, [](Scene& s, auto) { s.AddLogin(); }, {}, 0, false,
         [](const StoreSim::SimRecord& r) {
             ASSERT_TRUE(r.loginOptions);
             EXPECT_EQ(r.loginOptions->clientId, kClientId);
             EXPECT_EQ(r.loginOptions->clientToken, kToken);
             EXPECT_FALSE(r.loginOptions->debugLog);
             EXPECT_EQ(r.loginOptions->region, 0);
             EXPECT_EQ(r.loginOptions->preferredLanguage, 1);
             // With an account present the login call is skipped, so no scopes were asked for.
             EXPECT_TRUE(r.loginScopes.empty());
         }},
        {"no account: login succeeds", [](auto& sim, auto&) { sim.currentAccount = AccountOutcome::None; }, false,
         [](Scene& s, auto) { s.AddLogin(); }, {I("登录成功，当前用户 ID：sim-union-0001")}, 0, false,
         [](const StoreSim::SimRecord& r) {
             ASSERT_EQ(r.loginScopes.size(), 1u);
             EXPECT_EQ(r.loginScopes[0], std::vector<std::string>{"public_profile"});
         }},
        {"no account, cancelled login: only the cancel line",
         [](auto& sim, auto&) { sim.currentAccount = AccountOutcome::None; sim.login = LoginOutcome::Cancel; }, false,
         [](Scene& s, auto) { s.AddLogin(); }, {I("用户取消登录")}},
        {"no account, failed login: the whole error text",
         [](auto& sim, auto&) { sim.currentAccount = AccountOutcome::None; sim.login = LoginOutcome::Fail; sim.errorMessage = kHostileMessage; },
         false, [](Scene& s, auto) { s.AddLogin(); }, {I("登录失败，出现异常：StoreLoginError(40001): " + kHostileLogged)}},
        {"no account, login never answers", [](auto& sim, auto&) { sim.currentAccount = AccountOutcome::None; sim.login = LoginOutcome::Timeout; },
         false, [](Scene& s, auto) { s.AddLogin(); }, {I("登录失败，出现异常：timeout")}},
        {"account look-up fails", [](auto& sim, auto&) { sim.currentAccount = AccountOutcome::Fail; sim.errorMessage = kHostileMessage; },
         false, [](Scene& s, auto) { s.AddLogin(); }, {I("获取用户信息失败 " + kHostileLogged)}},
        {"account look-up never answers", [](auto& sim, auto&) { sim.currentAccount = AccountOutcome::Timeout; }, false,
         [](Scene& s, auto) { s.AddLogin(); }, {I("获取用户信息失败 timeout")}},
        {"simulated advertisement", Same, false,
         [](Scene& s, auto frames) {
             s.AddSimulatedAd(true);
             frames(1);
             s.controller->ShowReward();
             // The advertisement takes 2 s of game time, which is 120 frames at 60 a second; 130
             // leaves a margin. The 12 frames that the test runs afterwards would be too few.
             frames(130);
         },
         {I("See advertisment..."), I("end advertisment")}, 1, false},
        {"simulated advertisement without a manager", Same, false,
         [](Scene& s, auto frames) {
             s.AddSimulatedAd(false);
             frames(1);
             s.controller->ShowReward();
         },
         {W("AdvertismentController on AdButton: no AdvertismentManager in the scene, no advertisement")}, 0, false},
    };
}
}  // namespace

class StoreCallbackTableTest : public StoreTest {};

// Every listener operation and every log line of the store, row by row: the exact lines in order
// (fixed clock), the rewards fired and whether the held advertisement was released. No row's
// lines hold a configured secret.
TEST_F(StoreCallbackTableTest, SimOutcomesGiveExactLinesRewardsAndReleases) {
    std::vector<Line> everyLine;
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        // Rows must not see each other's state: one with preInit false can follow one with true
        // and still expects the line that the SDK is not initialised.
        engine::Loop::ResetWorld();
        engine::World::CreateScene("Test");
        StoreSettings settings = TestSettings();
        row.configure(settings.sim, settings);
        Install(settings);
        if (row.preInit) {
            // Two frames let the start-up finish before the capture begins, so its lines stay out
            // of the comparison.
            ZuvAdUtil::Init();
            Frames(2);
            ASSERT_TRUE(ZuvAdUtil::IsInited());
        }
        Scene scene;
        {
            engine::LogCapture log;
            row.act(scene, [this](int n) { Frames(n); });
            // The configured wait of 0.1 s is 6 frames at 60 a second, so 12 frames also reach the
            // give-up line of the start-up rows.
            Frames(12);
            std::vector<Line> lines = Lines(log);
            EXPECT_EQ(lines, row.lines);
            everyLine.insert(everyLine.end(), lines.begin(), lines.end());
        }
        EXPECT_EQ(scene.rewards, row.rewards);
        EXPECT_EQ(scene.Released(), row.released);
        if (row.check) row.check(*StoreServices::SimRecord());
    }
    // Looks at the text really logged, so a secret that was also copied into an expected line by
    // mistake would still be caught.
    for (const auto& [level, text] : everyLine)
        for (const char* secret : {kKey, kClientId, kToken}) EXPECT_EQ(text.find(secret), std::string::npos) << text;
}
