#pragma once
// Asynchronous loading of templates by label or key: the batch loads over the following frames,
// reports progress, fires its completion callbacks on the main thread, and can be waited on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"

namespace engine {

class AssetBatch : public std::enable_shared_from_this<AssetBatch> {
public:
    enum class Status { Loading, Succeeded, Failed };

    float progress() const;
    bool isDone() const { return status_ != Status::Loading; }
    Status status() const { return status_; }
    // Every asset of the batch loaded.
    bool allLoaded() const { return status_ == Status::Succeeded; }
    const std::vector<std::shared_ptr<Template>>& results() const { return results_; }
    std::shared_ptr<Template> result() const { return results_.empty() ? nullptr : results_.front(); }
    // Called once the batch is done (at once when it already is).
    void OnCompleted(std::function<void(AssetBatch&)> callback);
    void WaitForCompletion();
    // Drops the loaded assets; the batch reads as empty afterwards.
    void Release();
    bool released() const { return released_; }

    static std::shared_ptr<AssetBatch> LoadByLabel(const std::string& label);
    static std::shared_ptr<AssetBatch> LoadByKey(const std::string& key);
    // Loop side: advances every live batch by one asset.
    static void TickAll();
    static void Reset();

private:
    void Step();
    void Finish();
    std::vector<std::string> paths_;
    std::vector<std::shared_ptr<Template>> results_;
    std::vector<std::function<void(AssetBatch&)>> callbacks_;
    std::size_t next_ = 0;
    int failed_ = 0;
    Status status_ = Status::Loading;
    bool released_ = false;
    std::string what_;
};

}  // namespace engine
