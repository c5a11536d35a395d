/*
 * Checks when and on which thread the store components hear the SDK's callbacks, and what happens
 * when a component goes away before they arrive. The first test records the log with frame numbers
 * for two runs and compares them. The second works through rows whose start function stops with
 * work still pending, then destroys the owner and lets 200 frames pass. The last one destroys the
 * board from within its own reward callback.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/core/lifecycle.h"
#include "engine/core/main_thread.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/store/advertisment_controller.h"
#include "game/store/zuv_ad_splash.h"
#include "game/store/zuv_ad_util.h"
#include "game/store/zuv_login.h"
#include "game/store/zuv_reward.h"
#include "store_fixture.h"

using namespace store_test;

class StoreLifetimeTest : public StoreTest {};

namespace {
// Both fields take part in the comparison, so the same text one frame later counts as a
// difference.
struct Seen {
    int frame;
    std::string text;
    bool operator==(const Seen&) const = default;
};
}  // namespace

// With the worker option every callback is posted from another thread; the game still hears each
// one on the main thread, in the same frame as without the option: the frame after the post.
TEST_F(StoreLifetimeTest, WorkerThreadCallbacksRunOnMainThreadInTheNextFrame) {
    auto run = [this](bool worker) {
        // The runs are compared by frame number, so the second has to begin counting from the same
        // point as the first.
        engine::Loop::ResetWorld();
        engine::World::CreateScene("Test");
        StoreSettings s = TestSettings();
        s.sim.workerThread = worker;
        // Without an account the login call follows the look-up, which adds one more callback to
        // the trace.
        s.sim.currentAccount = StoreSim::AccountOutcome::None;
        Install(s);
        const std::thread::id mainId = std::this_thread::get_id();
        std::vector<Seen> seen;
        bool offMain = false;
        int sink = engine::Log::AddSink([&](const engine::LogLine& l) {
            offMain |= std::this_thread::get_id() != mainId;
            seen.push_back({engine::Time::frameCount(), l.text});
        });
        int rewards = 0;
        auto* go = engine::World::CreateGameObject("Store");
        go->AddComponent<ZuvAdSplash>();
        go->AddComponent<ZuvLogin>();
        auto* reward = go->AddComponent<ZuvReward>();
        reward->rewardAction.AddListener([&] {
            offMain |= std::this_thread::get_id() != mainId;
            ++rewards;
        });
        reward->AutoPlay();
        Frames(20);
        // The sink refers to locals of this lambda, so it has to be gone before they are.
        engine::Log::RemoveSink(sink);
        EXPECT_FALSE(offMain);
        EXPECT_EQ(rewards, 1);
        return seen;
    };
    std::vector<Seen> onMain = run(false);
    std::vector<Seen> fromWorker = run(true);
    // Two empty traces would be equal as well; this rules that out.
    EXPECT_GT(onMain.size(), 10u);
    EXPECT_EQ(fromWorker, onMain);
}

namespace {
struct Stage {
    engine::Ref<engine::GameObject> object;
    int rewards = 0;
};
using FramesFn = std::function<void(int)>;

struct LifetimeRow {
    const char* name;
    // The SDK rows lengthen a delay here so that the callback is still outstanding when the owner
    // goes.
    std::function<void(StoreSim::SimSettings&)> configure;
    // Builds the objects and runs until the moment the owner is destroyed.
    std::function<void(Stage&, FramesFn)> start;
    // The capture begins after start has returned, so lines from before the destruction do not
    // belong here.
    std::vector<Line> linesAfterKill;
    int disposes;
};

ZuvReward* Board(Stage& s) {
    auto* r = s.object->AddComponent<ZuvReward>();
    // The listener refers to the stage, which therefore has to outlive the frames run after the
    // destruction.
    r->rewardAction.AddListener([&s] { ++s.rewards; });
    return r;
}
}  // namespace

// A component destroyed while it waits, or while an SDK callback for it is on its way, is never
// called into: the late callback is logged and does nothing, and the component released its
// advertisement when it went.
TEST_F(StoreLifetimeTest, DestroyedOwnerIsNeverCalledInto) {
    const std::vector<LifetimeRow> rows = {
        {"splash gone while the start-up is pending", [](auto& sim) { sim.delays.init = 6; },
         [](Stage& s, FramesFn frames) {
             // The start-up belongs to the SDK and still completes, but nobody is left to request
             // a splash, so there is nothing to dispose.
             s.object->AddComponent<ZuvAdSplash>();
             frames(2);
         },
         {I("ZuvAd:广告初始化完成")}, 0},
        {"splash gone before its load callback", [](auto& sim) { sim.delays.splashLoad = 6; },
         [](Stage& s, FramesFn frames) {
             ZuvAdUtil::Init();
             s.object->AddComponent<ZuvAdSplash>();
             // The load delay of 6 outlasts these 4 frames, so the splash has been requested but
             // not delivered when the owner goes.
             frames(4);
         },
         {W("[mimic-AD] Splash OnSplashAdLoad: its owner is gone, ignored")}, 1},
        {"splash gone while shown", [](auto& sim) { sim.delays.splashShow = 3; },
         [](Stage& s, FramesFn frames) {
             ZuvAdUtil::Init();
             s.object->AddComponent<ZuvAdSplash>();
             frames(6);
         },
         {W("[mimic-AD] Splash OnAdTimeOver: its owner is gone, ignored")}, 1},
        {"video board gone while shown", [](auto& sim) { sim.delays.videoShow = 3; },
         [](Stage& s, FramesFn frames) {
             ZuvAdUtil::Init();
             ZuvReward* r = Board(s);
             r->LoadRewardVideoAd(false);
             frames(6);
             r->PlayRewardVideoAd();
             // The video is on screen by now, with its completion and verify calls still to come;
             // both must be ignored and give no reward.
             frames(4);
         },
         {W("[mimic-AD] RewardVideo OnVideoComplete: its owner is gone, ignored"),
          W("[mimic-AD] RewardVideo OnRewardVerify: its owner is gone, ignored")},
         1},
        {"login gone while its call is pending", [](auto& sim) { sim.delays.currentAccount = 6; },
         [](Stage& s, FramesFn frames) {
             s.object->AddComponent<ZuvLogin>();
             frames(2);
         },
         {}, 0},
        {"simulated advertisement's controller gone during the wait", [](auto&) {},
         [](Stage& s, FramesFn frames) {
             // The manager sits on its own object and survives the owner. The controller goes
             // after 30 of about 120 frames, and the remaining 90 fit into the 200 that follow, so
             // the end is still logged.
             engine::World::CreateGameObject("Manager")->AddComponent<AdvertismentManager>();
             auto* c = s.object->AddComponent<AdvertismentController>();
             c->callback.AddListener([&s] { ++s.rewards; });
             frames(1);
             c->ShowReward();
             frames(30);
         },
         {I("end advertisment"), I("end advertisment: its AdvertismentController is gone, no callback")}, 0},
    };
    for (const LifetimeRow& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Loop::ResetWorld();
        engine::World::CreateScene("Test");
        StoreSettings s = TestSettings();
        row.configure(s.sim);
        Install(s);
        Stage stage;
        stage.object = engine::World::CreateGameObject("Owner");
        row.start(stage, [this](int n) { Frames(n); });
        engine::LogCapture log;
        engine::Destroy(stage.object.get());
        Frames(200);
        EXPECT_EQ(Lines(log), row.linesAfterKill);
        EXPECT_EQ(Record().disposes, row.disposes);
        EXPECT_EQ(stage.rewards, 0);
    }
}

// The reward's own listener destroys the board at once, inside the SDK's callback: the listener
// does not touch the freed board afterwards.
TEST_F(StoreLifetimeTest, BoardDestroyedByItsOwnRewardInsideTheCallback) {
    ZuvAdUtil::Init();
    auto* go = engine::World::CreateGameObject("VideoForGold");
    auto* reward = go->AddComponent<ZuvReward>();
    int rewards = 0;
    reward->rewardAction.AddListener([&rewards, go] {
        // Counting comes first, because destroying the board also destroys the event that stores
        // this listener and its captures.
        ++rewards;
        engine::Lifecycle::DestroyImmediate(go);
    });
    Frames(2);
    reward->AutoPlay();
    engine::LogCapture log;
    Frames(20);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Record().disposes, 1);  // released when it went
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "OnRewardVerify rewardVerify: True"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}
