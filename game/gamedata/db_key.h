#pragma once
// A key asset: its name is the key (used by saved show/hide switches).
#include <string>

#include "engine/assets/data_asset.h"

namespace GameData {

class DBKey : public engine::DataAsset {
public:
    std::string descript;
    std::string key() const { return name; }
};

}  // namespace GameData
