/*
 * Turns topic and event values into the words that bus keys are made of, using the enumerator's
 * integer as the index into a table of names.
 */
#include <array>
#include <string_view>

#include "game/framework/msg_event.h"
#include "game/framework/msg_topic.h"

namespace MsgFramework {
namespace {
template <std::size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, int value) {
    // Event 19 gives "Die", while 20 and -1 fall outside the table and come back as "20" and "-1".
    if (value >= 0 && static_cast<std::size_t>(value) < N) return std::string(names[static_cast<std::size_t>(value)]);
    return std::to_string(value);
}
// Position is the lookup, so the names must stand in enumerator order; raising the size without
// adding a name would leave an empty string at the end.
constexpr std::array<std::string_view, 6> kTopicNames{"Player", "Input", "Skill", "MapLoad", "Boss", "Quest"};
constexpr std::array<std::string_view, 20> kEventNames{
    "HpChg",     "Attack",      "PointerDrag", "PointerUp", "ProgressStart", "Progressing", "ProgressComplete",
    "Change",    "CoolTime",    "ShowCover",   "Action",    "Show",          "Hide",        "MapDrag",
    "MapDragUp", "Imitate",     "Avatar",      "Active",    "Skip",          "Die"};
}  // namespace

std::string ToString(MsgTopic topic) { return NameOf(kTopicNames, static_cast<int>(topic)); }
std::string ToString(MsgEvent event) { return NameOf(kEventNames, static_cast<int>(event)); }

}  // namespace MsgFramework
