#pragma once
// A text key/value pair of the save record (world flags, story endings).
#include <string>

#include "game/framework/record_json.h"

namespace BaseTool {

struct Entry {
    std::string key;
    std::string value;

    Entry() = default;
    Entry(std::string key_, std::string value_) : key(std::move(key_)), value(std::move(value_)) {}
    bool operator==(const Entry&) const = default;
};
MIMIC_RECORD(Entry, key, value)

}  // namespace BaseTool
