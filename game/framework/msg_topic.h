#pragma once
// First part of a bus key.
#include <string>

namespace MsgFramework {

enum class MsgTopic : int {
    Player = 0,
    Input = 1,
    Skill = 2,
    MapLoad = 3,
    Boss = 4,
    Quest = 5,
};

// The enumerator's name; a value outside the enumeration gives its decimal number.
std::string ToString(MsgTopic topic);

}  // namespace MsgFramework
