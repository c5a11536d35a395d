#pragma once
// What the listeners check before an SDK callback may act on their owner: that the owner still
// exists and that the advertisement is the one it holds. A callback that fails either check is
// logged and does nothing.
#include <string>
#include <string_view>

#include "game/store/ad_sdk.h"
#include "game/store/store_log.h"

namespace StoreListener {

inline std::string TypeOf(const IAd* ad) { return ad ? ad->GetAdType() : std::string(); }
inline const char* NotNull(const void* ad) { return ad ? "True" : "False"; }

// Owner is a component with `Holds(ad)`, read through a Ref.
template <class Owner>
Owner* Acting(Owner* owner, const IAd* ad, std::string_view operation) {
    if (!owner) {
        StoreLog::Warning(std::string(StoreLog::kAdTag) + TypeOf(ad) + " " + std::string(operation) +
                          ": its owner is gone, ignored");
        return nullptr;
    }
    if (!owner->Holds(ad)) {
        StoreLog::Warning(std::string(StoreLog::kAdTag) + TypeOf(ad) + " " + std::string(operation) +
                          ": not the held advertisement, ignored");
        return nullptr;
    }
    return owner;
}

}  // namespace StoreListener
