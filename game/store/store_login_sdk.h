#pragma once
// The store's account-login SDK as the game uses it. Start-up is synchronous; the account calls
// return a task that completes later, from any thread. A task runs its continuation through the
// engine's main-thread queue, so awaiting code resumes on the main thread.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/main_thread.h"

struct StoreLoginOptions {
    std::string clientId;
    std::string clientToken;
    bool debugLog = false;
    int region = 0;             // 0: mainland China
    int preferredLanguage = 0;  // 1: simplified Chinese
};

struct StoreAccount {
    std::string unionId;
};

struct StoreError {
    bool cancelled = false;
    std::string message;   // the short message
    std::string fullText;  // the whole error as the SDK describes it
};

// The result of an asynchronous SDK call: a value or an error, set once from any thread.
template <class T>
class StoreTask {
public:
    void Complete(T value) { Finish(std::move(value), std::nullopt); }
    void Fail(StoreError error) { Finish(std::nullopt, std::move(error)); }

    bool IsCompleted() const {
        std::lock_guard lock(mutex_);
        return done_;
    }
    // Valid once completed.
    std::optional<T> Result() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    std::optional<StoreError> Error() const {
        std::lock_guard lock(mutex_);
        return error_;
    }
    // Posted to the main thread when the task completes (at once when it already has).
    void ContinueOnMainThread(std::function<void()> continuation) {
        {
            std::lock_guard lock(mutex_);
            if (!done_) {
                continuations_.push_back(std::move(continuation));
                return;
            }
        }
        engine::MainThread::Post(std::move(continuation));
    }

private:
    void Finish(std::optional<T> value, std::optional<StoreError> error) {
        std::vector<std::function<void()>> run;
        {
            std::lock_guard lock(mutex_);
            if (done_) return;
            done_ = true;
            value_ = std::move(value);
            error_ = std::move(error);
            run.swap(continuations_);
        }
        for (auto& c : run) engine::MainThread::Post(std::move(c));
    }

    mutable std::mutex mutex_;
    bool done_ = false;
    std::optional<T> value_;
    std::optional<StoreError> error_;
    std::vector<std::function<void()>> continuations_;
};

class IStoreLoginSdk {
public:
    virtual ~IStoreLoginSdk() = default;
    virtual void Init(const StoreLoginOptions& options) = 0;
    // Completes with the signed-in account, or with none when nobody is signed in.
    virtual std::shared_ptr<StoreTask<std::optional<StoreAccount>>> GetCurrentAccount() = 0;
    // Completes with the account, or fails (cancelled when the player gave up).
    virtual std::shared_ptr<StoreTask<StoreAccount>> Login(const std::vector<std::string>& scopes) = 0;
};
