/*
 * Initialises the login SDK with the credentials from the store settings, looks up the current
 * account and logs in if the lookup finds none. Both SDK calls are routines that wait through
 * AwaitTask and then test, in this order, for a timeout, an error and a result. A lookup that
 * fails or times out ends there and does not lead to a login.
 */
#include "game/store/zuv_login.h"

#include <memory>

#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "game/store/store_log.h"
#include "game/store/store_services.h"

namespace {
// Resumes on the main thread when the task completes, or when the settings' wait runs out.
template <class T> auto AwaitTask(const std::shared_ptr<StoreTask<T>>& task, std::shared_ptr<bool> resumed) {
    // The flag is shared with the routine and the wait test, so a task that completes after the
    // timeout still writes to live memory; by then the routine has stopped waiting.
    task->ContinueOnMainThread([resumed] { *resumed = true; });
    const double deadline = engine::Time::realtimeSinceStartup() + StoreServices::Settings().waitSeconds;
    return engine::WaitUntil([resumed, deadline] { return *resumed || engine::Time::realtimeSinceStartup() >= deadline; });
}
}  // namespace

void ZuvLogin::Start() {
    const StoreSettings& s = StoreServices::Settings();
    // Copied before Init, which builds its options from these members and not from the settings.
    clientId = s.clientId;
    clientToken = s.clientToken;
    Init();
    CheckLogin();
}

void ZuvLogin::Init() {
    StoreLoginOptions options;
    options.clientId = clientId;
    options.clientToken = clientToken;
    options.debugLog = false;
    options.region = 0;
    options.preferredLanguage = 1;
    StoreServices::Login().Init(options);
}

void ZuvLogin::CheckLogin() { StartRoutine(CheckLoginRoutine()); }
void ZuvLogin::Login() { StartRoutine(LoginRoutine()); }

engine::Routine ZuvLogin::CheckLoginRoutine() {
    auto task = StoreServices::Login().GetCurrentAccount();
    auto resumed = std::make_shared<bool>(false);
    co_await AwaitTask(task, resumed);
    // The wait ends for either reason, and this flag alone separates them. It is tested first
    // because the error and the result belong to a completed task.
    if (!*resumed) {
        StoreLog::Info("获取用户信息失败 timeout");
        co_return;
    }
    if (auto error = task->Error()) {
        StoreLog::Info("获取用户信息失败 " + error->message);
        co_return;
    }
    // Two layers: the outer one is empty when the task holds no result, the inner one when the
    // result is that there is no account. Either case goes on to Login.
    std::optional<std::optional<StoreAccount>> account = task->Result();
    if (account && *account) co_return;
    Login();
}

engine::Routine ZuvLogin::LoginRoutine() {
    auto task = StoreServices::Login().Login({"public_profile"});
    auto resumed = std::make_shared<bool>(false);
    co_await AwaitTask(task, resumed);
    if (!*resumed) {
        StoreLog::Info("登录失败，出现异常：timeout");
        co_return;
    }
    if (auto error = task->Error()) {
        if (error->cancelled) StoreLog::Info("用户取消登录");
        else StoreLog::Info("登录失败，出现异常：" + error->fullText);
        co_return;
    }
    StoreLog::Info("登录成功，当前用户 ID：" + (task->Result() ? task->Result()->unionId : std::string()));
}

// clientId and clientToken are deliberately not scene fields.
MIMIC_REGISTER(ZuvLogin) {
    type.method("Init", &ZuvLogin::Init).method("CheckLogin", &ZuvLogin::CheckLogin).method("Login", &ZuvLogin::Login);
}
