/*
 * Creates, hands out and frees the one run cache, and adjusts its hp. Cache takes the lock only
 * when the pointer is null; ClearCache empties the pointer under the same lock.
 */
#include "game/actors/combat/play_cache_manage.h"

#include <algorithm>

#include "game/actors/core/state_data_holder.h"

namespace GameData::Cache {

PlayCacheManage::~PlayCacheManage() { delete _playCache.load(); }

PlayCache& PlayCacheManage::Cache() {
    PlayCacheManage& self = instance();
    if (PlayCache* cache = self._playCache.load(std::memory_order_acquire)) return *cache;
    std::lock_guard<std::mutex> guard(self._lock);
    PlayCache* cache = self._playCache.load(std::memory_order_relaxed);
    if (!cache) {
        cache = new PlayCache();
        // Pairs with the acquire load above: a thread that sees the pointer also sees the
        // defaults.
        self._playCache.store(cache, std::memory_order_release);
    }
    return *cache;
}

bool PlayCacheManage::HasCache() { return instance()._playCache.load() != nullptr; }

void PlayCacheManage::ClearCache() {
    PlayCacheManage& self = instance();
    std::lock_guard<std::mutex> guard(self._lock);
    delete self._playCache.exchange(nullptr);
}

void PlayCacheManage::AddHP(int hp) {
    PlayCache& cache = Cache();
    // The wider type keeps the sum from overflowing. With hp 25 and maxHp 30, adding 10 gives 30.
    long long value = static_cast<long long>(cache.hp) + hp;
    cache.hp = static_cast<int>(std::clamp<long long>(value, 0, std::max(0, cache.maxHp)));
}

void PlayCacheManage::AddHP(Core::StateDataHolder* holder, int hp) {
    AddHP(hp);
    if (holder) holder->AddHP(hp);
}

}  // namespace GameData::Cache
