/*
 * Turns a JSON file into a typed asset: the file's type string picks a registered type, that
 * type's factory makes the object, and ApplyFields fills it. The type checks come before creation,
 * so a mismatch throws with nothing built.
 */
#include "engine/assets/data_asset.h"

#include <filesystem>
#include <stdexcept>

#include "engine/assets/template.h"
#include "engine/reflect/apply_fields.h"

namespace engine {

std::shared_ptr<DataAsset> LoadDataAssetFile(const std::string& path, std::type_index expected) {
    Json j = ReadDataJson(path);
    std::string typeName = j.value("type", std::string());
    const TypeInfo* type = Registry::Find(typeName);
    const TypeInfo* want = Registry::FindByTypeId(expected);
    LoadContext ctx;
    ctx.file = path;
    if (!type || !type->createAsset) throw std::runtime_error(path + ": unknown data asset type '" + typeName + "'");
    // When the registry does not know the expected type, want is null and this check is skipped.
    if (want && !type->IsA(want))
        throw std::runtime_error(path + ": is a " + typeName + ", not a " + want->name);
    std::shared_ptr<DataAsset> asset = type->createAsset();
    asset->name = j.value("name", std::filesystem::path(path).stem().string());
    asset->assetPath = path;
    ctx.path = "/fields";
    ApplyFields(asset.get(), *type, j.value("fields", Json::object()), ctx);
    return asset;
}

}  // namespace engine
