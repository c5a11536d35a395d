#pragma once
// A slot's summary (summary.dat) for the save and load lists.
#include <string>

#include "game/framework/record_json.h"

namespace UI::BindData {

struct SaveSlotData {
    std::string lastUpdateTime;
    std::string money;  // decimal text

    SaveSlotData() = default;
    SaveSlotData(std::string lastUpdateTime_, std::string money_)
        : lastUpdateTime(std::move(lastUpdateTime_)), money(std::move(money_)) {}
    bool operator==(const SaveSlotData&) const = default;
};
MIMIC_RECORD(SaveSlotData, lastUpdateTime, money)

}  // namespace UI::BindData
