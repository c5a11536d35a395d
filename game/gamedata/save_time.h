#pragma once
// The save stamp "yyyy/MM/dd hh:mm:ss": hour on the 12-hour clock (01 to 12), no AM/PM mark.
#include <ctime>
#include <string>

namespace GameData::Persistent {

std::string FormatSaveTime(const std::tm& localTime);
std::tm CurrentLocalTime();

}  // namespace GameData::Persistent
