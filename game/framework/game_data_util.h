#pragma once
// Look-ups on a list of Entry by exact, case-sensitive key; the first entry of a key wins.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/entry.h"

namespace BaseTool {

class GameDataUtil {
public:
    GameDataUtil() = delete;
    // The value of the first entry with that key; none when there is none.
    static std::optional<std::string> GetValueByKey(const std::vector<Entry>& entries, std::string_view key);
    // Sets the first entry with that key, or appends a new entry at the end.
    static void SetEntryValue(std::vector<Entry>& entries, std::string_view key, std::string_view value);
};

}  // namespace BaseTool
