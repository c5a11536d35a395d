/*
 * Searches the list from the front on each call, so the entries need no order and later duplicates
 * of a key stay untouched.
 */
#include "game/framework/game_data_util.h"

#include <algorithm>

namespace BaseTool {

std::optional<std::string> GameDataUtil::GetValueByKey(const std::vector<Entry>& entries, std::string_view key) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; });
    if (it == entries.end()) return std::nullopt;
    // An entry with an empty text still gives a value, which keeps it apart from a key that is not
    // there.
    return it->value;
}

void GameDataUtil::SetEntryValue(std::vector<Entry>& entries, std::string_view key, std::string_view value) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; });
    if (it == entries.end())
        entries.emplace_back(std::string(key), std::string(value));
    else
        it->value = std::string(value);
}

}  // namespace BaseTool
