/*
 * Joins topic, event and optional suffix into one text, and compares keys by hash first and text
 * second. The Build overloads all end in the string_view one, and the hash is worked out from the
 * finished text when a comparison or a hash container first asks for it.
 */
#include "game/framework/msg_key.h"

#include <bit>

namespace MsgFramework {
namespace {
// FNV-1a: any hash serves so long as equal texts hash alike; this one is cheap and stable.
std::int32_t HashText(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return std::bit_cast<std::int32_t>(h);
}
}  // namespace

MsgKey MsgKey::Build(MsgTopic topic, MsgEvent event) { return Build(topic, event, std::string_view{}); }

MsgKey MsgKey::Build(MsgTopic topic, MsgEvent event, std::string_view suffix) {
    std::string text = MsgFramework::ToString(topic);
    text += '_';
    text += MsgFramework::ToString(event);
    // An empty suffix adds no underscore: Player and HpChg give "Player_HpChg", and with suffix
    // "7" they give "Player_HpChg_7".
    if (!suffix.empty()) {
        text += '_';
        text += suffix;
    }
    return MsgKey(std::move(text));
}

MsgKey MsgKey::Build(MsgTopic topic, MsgEvent event, const char* suffix) {
    // The null test comes first because a string_view must not be built from a null pointer.
    return Build(topic, event, suffix ? std::string_view(suffix) : std::string_view{});
}

bool MsgKey::Equals(const MsgKey& other) const {
    // Different hashes settle the answer without touching the text; equal hashes may still
    // collide, so the text decides.
    return GetHashCode() == other.GetHashCode() && _msgKeyStr == other._msgKeyStr;
}

std::int32_t MsgKey::GetHashCode() const {
    if (_hashCode == 0) _hashCode = HashText(_msgKeyStr);
    return _hashCode;
}

}  // namespace MsgFramework
