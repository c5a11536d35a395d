/*
 * Loads groups of templates a path at a time, so the work spreads over frames. The two LoadBy
 * functions resolve paths through the catalog and add the batch to a shared live list, which a
 * hook before each update steps through. The step that uses up the paths sets the status and fires
 * the callbacks; waiting runs the same steps in a tight loop.
 */
#include "engine/assets/asset_batch.h"

#include <algorithm>

#include "engine/assets/asset_store.h"
#include "engine/assets/catalog.h"
#include "engine/core/log.h"
#include "engine/core/loop.h"

namespace engine {
namespace {
// Weak pointers, so the list does not keep a batch alive: once its owners drop it, loading stops.
std::vector<std::weak_ptr<AssetBatch>>& Live() {
    static std::vector<std::weak_ptr<AssetBatch>> live;
    return live;
}
[[maybe_unused]] const bool hooked = [] {
    Loop::AddHook(Phase::BeforeUpdate, [] { AssetBatch::TickAll(); });
    Loop::AddResetHook([] { AssetBatch::Reset(); });
    return true;
}();
}  // namespace

float AssetBatch::progress() const {
    if (isDone()) return 1.0f;
    // Counts paths tried, failures included: one of four gives 0.25.
    return paths_.empty() ? 1.0f : static_cast<float>(next_) / static_cast<float>(paths_.size());
}

void AssetBatch::OnCompleted(std::function<void(AssetBatch&)> callback) {
    if (isDone())
        callback(*this);
    else
        callbacks_.push_back(std::move(callback));
}

void AssetBatch::Step() {
    if (isDone() || released_) return;
    if (next_ < paths_.size()) {
        // Advances before loading, so a path that throws is counted as failed and not retried.
        const std::string& path = paths_[next_++];
        std::shared_ptr<Template> t;
        try {
            t = AssetStore::Load<Template>(path);
        } catch (const std::exception& e) {
            Log::Error(std::string("Asset load failed: ") + e.what());
        }
        if (t)
            results_.push_back(std::move(t));
        else
            ++failed_;
    }
    if (next_ >= paths_.size()) Finish();
}

void AssetBatch::Finish() {
    status_ = (failed_ == 0 && !paths_.empty()) ? Status::Succeeded : Status::Failed;
    if (paths_.empty()) Log::Warning("No assets found for " + what_);
    // Moved out first, so a callback that calls Release cannot change the vector being walked.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks) cb(*this);
}

// Release leaves the status at Loading, so the loop must test released_ too or it would never end.
void AssetBatch::WaitForCompletion() {
    while (!isDone() && !released_) Step();
}

void AssetBatch::Release() {
    released_ = true;
    results_.clear();
    callbacks_.clear();
}

std::shared_ptr<AssetBatch> AssetBatch::LoadByLabel(const std::string& label) {
    auto batch = std::make_shared<AssetBatch>();
    batch->paths_ = AssetCatalog::PathsWithLabel(label);
    batch->what_ = "label " + label;
    Live().push_back(batch);
    return batch;
}

std::shared_ptr<AssetBatch> AssetBatch::LoadByKey(const std::string& key) {
    auto batch = std::make_shared<AssetBatch>();
    std::string path = AssetCatalog::PathForKey(key);
    // An unknown key leaves no paths, and the first step then finishes the batch as Failed.
    if (!path.empty()) batch->paths_.push_back(path);
    batch->what_ = "key " + key;
    Live().push_back(batch);
    return batch;
}

void AssetBatch::TickAll() {
    // Iterates a copy because a completion callback may start another batch, and that push could
    // invalidate iterators into the list.
    auto live = Live();
    for (auto& w : live)
        if (auto b = w.lock()) b->Step();
    std::erase_if(Live(), [](auto& w) {
        auto b = w.lock();
        return !b || b->isDone() || b->released_;
    });
}

void AssetBatch::Reset() { Live().clear(); }

}  // namespace engine
