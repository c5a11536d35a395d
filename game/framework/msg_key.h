#pragma once
// A bus key: "<Topic>_<Event>" with an optional "_<suffix>". Keys sent every frame are built once
// and held, so the hash of the text is computed on first request and cached.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/framework/msg_event.h"
#include "game/framework/msg_topic.h"

namespace MsgFramework {

class MsgKey {
public:
    // An empty key, for members that are built later; real keys come from Build.
    MsgKey() = default;

    static MsgKey Build(MsgTopic topic, MsgEvent event);
    static MsgKey Build(MsgTopic topic, MsgEvent event, std::string_view suffix);
    // A null suffix is no suffix.
    static MsgKey Build(MsgTopic topic, MsgEvent event, const char* suffix);

    bool Equals(const MsgKey& other) const;
    std::int32_t GetHashCode() const;
    const std::string& ToString() const { return _msgKeyStr; }

    bool operator==(const MsgKey& other) const { return Equals(other); }

private:
    explicit MsgKey(std::string text) : _msgKeyStr(std::move(text)) {}

    std::string _msgKeyStr;
    mutable std::int32_t _hashCode = 0;  // 0: not computed yet
};

}  // namespace MsgFramework

template <>
struct std::hash<MsgFramework::MsgKey> {
    std::size_t operator()(const MsgFramework::MsgKey& key) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(key.GetHashCode()));
    }
};
