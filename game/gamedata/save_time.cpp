/*
 * Reads the local clock and formats it as the save stamp.
 */
#include "game/gamedata/save_time.h"

namespace GameData::Persistent {

std::string FormatSaveTime(const std::tm& localTime) {
    char text[64];
    std::size_t n = std::strftime(text, sizeof text, "%Y/%m/%d %I:%M:%S", &localTime);
    return std::string(text, n);
}

std::tm CurrentLocalTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace GameData::Persistent
