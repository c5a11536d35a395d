#pragma once
// Base of typed data assets (numbers and settings designers keep in data/<kind>/<Name>.json):
//   {"type": "SkillDefine", "fields": {"coolTime": 1.5}}
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/object.h"

namespace engine {

struct TypeInfo;

class DataAsset : public Object {
public:
    // The asset's name: its file name without extension.
    std::string name;
    std::string assetPath;
};

// Reads a data asset file and checks that it is of the expected type (or derived from it).
std::shared_ptr<DataAsset> LoadDataAssetFile(const std::string& path, std::type_index expected);

}  // namespace engine
