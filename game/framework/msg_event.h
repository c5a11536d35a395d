#pragma once
// Second part of a bus key.
#include <string>

namespace MsgFramework {

enum class MsgEvent : int {
    HpChg = 0,
    Attack = 1,
    PointerDrag = 2,
    PointerUp = 3,
    ProgressStart = 4,
    Progressing = 5,
    ProgressComplete = 6,
    Change = 7,
    CoolTime = 8,
    ShowCover = 9,
    Action = 10,
    Show = 11,
    Hide = 12,
    MapDrag = 13,
    MapDragUp = 14,
    Imitate = 15,
    Avatar = 16,
    Active = 17,
    Skip = 18,
    Die = 19,
};

// The enumerator's name; a value outside the enumeration gives its decimal number.
std::string ToString(MsgEvent event);

}  // namespace MsgFramework
