/*
 * Plays the advertising and login SDKs without a network: the shared settings pick each outcome
 * and delay, and the shared record notes what the game asked for. Advertisement calls build a list
 * of listener steps that go through Chain, DeliverLater and Countdown; login calls return a
 * pending task that CompleteLater finishes. Time is counted in drains of the main-thread queue, so
 * nothing arrives unless that queue is drained. A Timeout outcome is recorded like the others but
 * never answered.
 */
#include "game/store/sim/sim_store.h"

#include <thread>

#include "engine/core/main_thread.h"

namespace StoreSim {
namespace {
constexpr const char* kSplashType = "Splash";
constexpr const char* kVideoType = "RewardVideo";

// Runs `fn` when `frames` drains of the main-thread queue have passed; with `onWorker` the last
// step runs `fn` on a worker thread instead (fn then posts or completes from there).
void Countdown(int frames, bool onWorker, std::function<void()> fn) {
    // With frames 3, two posts count down to 1 and the third post runs fn, so it lands on the
    // third drain. Zero or less acts like 1: fn still waits for one drain and never runs inside
    // the caller on this path.
    if (frames > 1) {
        engine::MainThread::Post([frames, onWorker, fn = std::move(fn)] { Countdown(frames - 1, onWorker, fn); });
        return;
    }
    // This branch runs within the current call and uses no drain of its own; the post made by fn
    // supplies the last one.
    if (onWorker) {
        // Joined at once, so the frame the callback lands in stays the same from run to run.
        std::thread worker(fn);
        worker.join();
    } else {
        engine::MainThread::Post(std::move(fn));
    }
}

// Completes a task after the delay: on the main thread, or on a worker thread.
template <class T, class F> void CompleteLater(int frames, bool worker, std::shared_ptr<StoreTask<T>> task, F finish) {
    // The countdown itself stays on the main thread; only the completion moves to the worker.
    // Unlike DeliverLater, nothing is posted back, so whatever the task runs on completion runs on
    // that worker. The lambda shares the task, which keeps it alive even if the caller drops it.
    Countdown(frames, false, [worker, task, finish] {
        if (!worker) {
            finish(*task);
            return;
        }
        // Capturing by reference holds only because the join comes before the captures go out of
        // scope.
        std::thread t([&] { finish(*task); });
        t.join();
    });
}

// Calls a chain of callbacks, each `frames` frames after the previous one.
void Chain(int frames, bool worker, std::vector<std::function<void()>> steps, std::size_t at = 0) {
    // Ends the recursion, and makes an empty list do nothing.
    if (at >= steps.size()) return;
    // The next step is scheduled only after this one has run, which fixes their order. With frames
    // 2 and three steps, they land on drains 2, 4 and 6.
    DeliverLater(frames, worker, [frames, worker, steps, at] {
        steps[at]();
        Chain(frames, worker, steps, at + 1);
    });
}

// Asks every privacy question once and keeps the answers as a snapshot. Location, OAID and custom
// user are reduced to whether a value was given.
PrivacyAnswers ReadAnswers(const IAdCustomController& c) {
    PrivacyAnswers a;
    a.canUseLocation = c.CanUseLocation();
    a.hasLocation = c.GetLocation().has_value();
    a.canUsePhoneState = c.CanUsePhoneState();
    a.devImei = c.GetDevImei();
    a.canUseWifiState = c.CanUseWifiState();
    a.canUseWriteExternal = c.CanUseWriteExternal();
    a.hasDevOaid = c.GetDevOaid().has_value();
    a.canReadAppList = c.CanReadAppList();
    a.canUseAndroidId = c.CanUseAndroidId();
    a.hasCustomUser = c.GetCustomUser().has_value();
    return a;
}

// An advertisement of the sim. It delivers its callbacks whatever the game did in between (also
// after Dispose), as an outside SDK may: the game must tell stale callbacks apart itself.
template <class Base, class LoadL, class ShowL>
class SimAd : public Base, public std::enable_shared_from_this<SimAd<Base, LoadL, ShowL>> {
public:
    SimAd(const char* type, AdRequest request, std::shared_ptr<SimSettings> settings, std::shared_ptr<SimRecord> record)
        : _type(type), _request(std::move(request)), _settings(std::move(settings)), _record(std::move(record)) {}

    std::string GetAdType() const override { return _type; }
    void SetLoadListener(std::shared_ptr<LoadL> l) override { _load = std::move(l); }
    void SetInteractionListener(std::shared_ptr<ShowL> l) override { _show = std::move(l); }
    void Dispose() override { ++_record->disposes; }

    void Load() override;
    void Show() override;

private:
    using Self = SimAd<Base, LoadL, ShowL>;
    // Works only for an advertisement owned by a shared_ptr, which is why the Create functions use
    // make_shared.
    std::shared_ptr<Self> self() { return this->shared_from_this(); }
    // A step that calls the listener held at delivery time.
    template <class F> std::function<void()> OnLoad(F f) {
        // The step shares ownership of the advertisement, so it outlives the game's last reference
        // until delivery. The listener is read when the step runs: a replaced one gets the call, a
        // cleared one is skipped, and the local copy keeps it alive if it is replaced during the
        // call.
        return [s = self(), f] {
            if (auto l = s->_load) f(*l, s.get());
        };
    }
    template <class F> std::function<void()> OnShow(F f) {
        return [s = self(), f] {
            if (auto l = s->_show) f(*l, s.get());
        };
    }

    std::string _type;
    AdRequest _request;
    std::shared_ptr<SimSettings> _settings;
    std::shared_ptr<SimRecord> _record;
    std::shared_ptr<LoadL> _load;
    std::shared_ptr<ShowL> _show;
};

using SimSplash = SimAd<ISplashAd, ISplashAdLoadListener, ISplashInteractionListener>;
using SimVideo = SimAd<IRewardVideoAd, IRewardVideoAdLoadListener, IRewardVideoInteractionListener>;

// The Load and Show specializations must stand before the Create functions, whose make_shared
// would otherwise instantiate the general members.
template <>
void SimSplash::Load() {
    ++_record->loads;
    const SimSettings& o = *_settings;
    // The load is already counted, but no step is queued, so the listener hears neither success
    // nor error.
    if (o.splashLoad == LoadOutcome::Timeout) return;
    std::vector<std::function<void()>> steps;
    if (o.splashLoad == LoadOutcome::Succeed)
        steps.push_back(OnLoad([](ISplashAdLoadListener& l, ISplashAd* ad) { l.OnSplashAdLoad(ad); }));
    else
        steps.push_back(OnLoad([code = o.errorCode, msg = o.errorMessage](ISplashAdLoadListener& l, ISplashAd*) {
            l.OnError(code, msg);
        }));
    Chain(o.delays.splashLoad, o.workerThread, std::move(steps));
}

template <>
void SimSplash::Show() {
    ++_record->shows;
    const SimSettings& o = *_settings;
    std::vector<std::function<void()>> steps;
    // OnAdShow comes first for every outcome; the switch adds exactly one closing step.
    steps.push_back(OnShow([](ISplashInteractionListener& l, ISplashAd* ad) { l.OnAdShow(ad); }));
    switch (o.splashShow) {
        case ShowOutcome::Skip:
            steps.push_back(OnShow([](ISplashInteractionListener& l, ISplashAd* ad) { l.OnAdSkip(ad); }));
            break;
        case ShowOutcome::Click:
            steps.push_back(OnShow([](ISplashInteractionListener& l, ISplashAd* ad) { l.OnAdClick(ad); }));
            break;
        default:  // a splash has no video outcomes: it runs out its time
            steps.push_back(OnShow([](ISplashInteractionListener& l, ISplashAd* ad) { l.OnAdTimeOver(ad); }));
            break;
    }
    Chain(o.delays.splashShow, o.workerThread, std::move(steps));
}

template <>
void SimVideo::Load() {
    ++_record->loads;
    const SimSettings& o = *_settings;
    if (o.videoLoad == LoadOutcome::Timeout) return;
    std::vector<std::function<void()>> steps;
    if (o.videoLoad == LoadOutcome::Succeed) {
        // Cached is reported one full videoLoad delay before loaded: with a delay of 3, on drains
        // 3 and 6.
        steps.push_back(OnLoad([](IRewardVideoAdLoadListener& l, IRewardVideoAd* ad) { l.OnRewardVideoAdCached(ad); }));
        steps.push_back(OnLoad([](IRewardVideoAdLoadListener& l, IRewardVideoAd* ad) { l.OnRewardVideoAdLoad(ad); }));
    } else {
        steps.push_back(OnLoad([code = o.errorCode, msg = o.errorMessage](IRewardVideoAdLoadListener& l, IRewardVideoAd*) {
            l.OnError(code, msg);
        }));
    }
    Chain(o.delays.videoLoad, o.workerThread, std::move(steps));
}

template <>
void SimVideo::Show() {
    ++_record->shows;
    const SimSettings& o = *_settings;
    using L = IRewardVideoInteractionListener;
    using A = IRewardVideoAd;
    std::vector<std::function<void()>> steps;
    steps.push_back(OnShow([](L& l, A* ad) { l.OnAdShow(ad); }));
    // Built once and shared by the three outcomes in which the video plays to its end.
    auto complete = OnShow([](L& l, A* ad) { l.OnVideoComplete(ad); });
    switch (o.videoShow) {
        case ShowOutcome::Verified:
            steps.push_back(complete);
            // A verified reward echoes the count and name of the request, with code 0 and no
            // message. With a videoShow delay of 2, show, complete and verify land on drains 2, 4
            // and 6. OnAdClose is sent only for Close and TimeOver.
            steps.push_back(OnShow([count = _request.rewardCount, name = _request.rewardName](L& l, A* ad) {
                l.OnRewardVerify(ad, true, count, name, 0, std::nullopt);
            }));
            break;
        case ShowOutcome::Unverified:
            steps.push_back(complete);
            // A refused reward keeps the requested name, but reports amount 0 with the configured
            // error code and message.
            steps.push_back(OnShow([name = _request.rewardName, code = o.errorCode, msg = o.errorMessage](L& l, A* ad) {
                l.OnRewardVerify(ad, false, 0, name, code, msg);
            }));
            break;
        case ShowOutcome::Skip: steps.push_back(OnShow([](L& l, A* ad) { l.OnSkippedVideo(ad); })); break;
        case ShowOutcome::Close: steps.push_back(OnShow([](L& l, A* ad) { l.OnAdClose(ad); })); break;
        case ShowOutcome::VideoError: steps.push_back(OnShow([](L& l, A* ad) { l.OnVideoError(ad); })); break;
        case ShowOutcome::TimeOver:  // played out and closed without a reward check
            steps.push_back(complete);
            steps.push_back(OnShow([](L& l, A* ad) { l.OnAdClose(ad); }));
            break;
        case ShowOutcome::Click: steps.push_back(OnShow([](L& l, A* ad) { l.OnAdClick(ad); })); break;
    }
    Chain(o.delays.videoShow, o.workerThread, std::move(steps));
}

// A cancel uses fixed wording and ignores the configured error. Otherwise code 7 with message
// "offline" gives the full text "StoreLoginError(7): offline", and a missing message counts as
// empty.
StoreError SimError(const SimSettings& o, bool cancelled) {
    StoreError e;
    e.cancelled = cancelled;
    e.message = cancelled ? "the player cancelled the login" : o.errorMessage.value_or("");
    e.fullText = (cancelled ? "StoreLoginCancelled: " : "StoreLoginError(" + std::to_string(o.errorCode) + "): ") + e.message;
    return e;
}
}  // namespace

void DeliverLater(int frames, bool fromWorker, std::function<void()> call) {
    if (!fromWorker) {
        Countdown(frames, false, std::move(call));
        return;
    }
    // The worker only posts the call, so it still runs on the main thread. With frames 3, two
    // drains count down and the worker's post is the third, the same drain as without a worker.
    Countdown(frames, true, [call = std::move(call)] { engine::MainThread::Post(call); });
}

SimAdSdk::SimAdSdk(std::shared_ptr<SimSettings> settings, std::shared_ptr<SimRecord> record)
    : _settings(std::move(settings)), _record(std::move(record)), _inited(std::make_shared<bool>(false)) {}

void SimAdSdk::Init(const AdSdkConfig& config, std::shared_ptr<IAdCustomController> privacy, std::function<void()> onInited) {
    ++_record->initCalls;
    _record->config = config;
    // The answers are read during this call, not when the start-up completes; without a controller
    // the record keeps its earlier ones.
    if (privacy) _record->privacy = ReadAnswers(*privacy);
    const SimSettings& o = *_settings;
    if (o.init == InitOutcome::Timeout) return;
    const bool succeed = o.init == InitOutcome::Succeed;
    // The callback comes after a failed start-up too, so the caller has to check IsInited. The
    // flag is shared so that the delivery can still write it after the SDK object is gone. A later
    // failure does not reset it.
    DeliverLater(o.delays.init, o.workerThread, [inited = _inited, succeed, onInited] {
        if (succeed) *inited = true;
        if (onInited) onInited();
    });
}

bool SimAdSdk::IsInited() const { return *_inited; }
void SimAdSdk::RequestPermissionIfNecessary() { ++_record->permissionRequests; }

std::shared_ptr<ISplashAd> SimAdSdk::CreateSplashAd(const AdRequest& request) {
    _record->requests.push_back(request);
    return std::make_shared<SimSplash>(kSplashType, request, _settings, _record);
}

std::shared_ptr<IRewardVideoAd> SimAdSdk::CreateRewardVideoAd(const AdRequest& request) {
    _record->requests.push_back(request);
    return std::make_shared<SimVideo>(kVideoType, request, _settings, _record);
}

SimLoginSdk::SimLoginSdk(std::shared_ptr<SimSettings> settings, std::shared_ptr<SimRecord> record)
    : _settings(std::move(settings)), _record(std::move(record)) {}

void SimLoginSdk::Init(const StoreLoginOptions& options) { _record->loginOptions = options; }

// The task is returned still pending and completes one drain later at the earliest, which leaves
// the caller time to attach to it.
std::shared_ptr<StoreTask<std::optional<StoreAccount>>> SimLoginSdk::GetCurrentAccount() {
    ++_record->accountQueries;
    auto task = std::make_shared<StoreTask<std::optional<StoreAccount>>>();
    const SimSettings& o = *_settings;
    using T = StoreTask<std::optional<StoreAccount>>;
    switch (o.currentAccount) {
        case AccountOutcome::Present:
            CompleteLater(o.delays.currentAccount, o.workerThread, task,
                          [id = o.unionId](T& t) { t.Complete(StoreAccount{id}); });
            break;
        case AccountOutcome::None:
            // Having no account is a successful completion with an empty value, distinct from
            // Fail.
            CompleteLater(o.delays.currentAccount, o.workerThread, task, [](T& t) { t.Complete(std::nullopt); });
            break;
        case AccountOutcome::Fail:
            CompleteLater(o.delays.currentAccount, o.workerThread, task, [e = SimError(o, false)](T& t) { t.Fail(e); });
            break;
        case AccountOutcome::Timeout: break;
    }
    return task;
}

std::shared_ptr<StoreTask<StoreAccount>> SimLoginSdk::Login(const std::vector<std::string>& scopes) {
    // Each attempt adds its own scope list, so the record also shows repeated logins and those
    // that time out.
    _record->loginScopes.push_back(scopes);
    auto task = std::make_shared<StoreTask<StoreAccount>>();
    const SimSettings& o = *_settings;
    using T = StoreTask<StoreAccount>;
    switch (o.login) {
        case LoginOutcome::Succeed:
            CompleteLater(o.delays.login, o.workerThread, task, [id = o.unionId](T& t) { t.Complete(StoreAccount{id}); });
            break;
        case LoginOutcome::Cancel:
            // A cancel arrives as a failed task; the error's cancelled flag tells it from a real
            // failure.
            CompleteLater(o.delays.login, o.workerThread, task, [e = SimError(o, true)](T& t) { t.Fail(e); });
            break;
        case LoginOutcome::Fail:
            CompleteLater(o.delays.login, o.workerThread, task, [e = SimError(o, false)](T& t) { t.Fail(e); });
            break;
        case LoginOutcome::Timeout: break;
    }
    return task;
}

}  // namespace StoreSim
