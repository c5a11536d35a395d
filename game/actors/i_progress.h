#pragma once
// Takes a charged skill's channel time and the action to run when the channel completes.
#include <functional>

namespace Basic {

class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void SetProgress(float progress, std::function<void()> completeAction) = 0;
    virtual float GetProgress() { return 0; }
};

}  // namespace Basic
