#pragma once
// Owner of the run cache. The cache is made with its defaults by the first reader after start-up
// or after ClearCache. ClearCache frees it, so no caller keeps the reference past its own call.
#include <atomic>
#include <mutex>

#include "game/actors/combat/play_cache.h"
#include "game/framework/singleton.h"

namespace Core {
class StateDataHolder;
}

namespace GameData::Cache {

class PlayCacheManage : public BaseTool::Singleton<PlayCacheManage> {
public:
    // The run cache, made on first access (tested again under the lock before it is made).
    static PlayCache& Cache();
    static bool HasCache();
    // Drops the run cache; the next access makes a fresh one.
    static void ClearCache();
    // The run cache's hp changes by `hp`, kept within 0 and maxHp.
    static void AddHP(int hp);
    // Heals the run cache, then the actor's own numbers.
    static void AddHP(Core::StateDataHolder* holder, int hp);

private:
    friend class BaseTool::Singleton<PlayCacheManage>;
    PlayCacheManage() = default;
    ~PlayCacheManage();

    std::atomic<PlayCache*> _playCache{nullptr};
    std::mutex _lock;
};

}  // namespace GameData::Cache
