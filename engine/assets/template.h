#pragma once
// A template: an object tree in designers' data that is copied at run time.
//   {"labels": ["Effect"], "key": "Boom", "root": { ...object... }}
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/json.h"

namespace engine {

struct Template {
    std::string path;   // under the data folder, e.g. templates/Boom.json
    std::string name;   // the root object's name
    std::string key;    // the key it is looked up by (the file name unless set)
    std::vector<std::string> labels;
    Json root;
};

// Reads a template file; throws with the path on a broken file.
std::shared_ptr<Template> LoadTemplateFile(const std::string& path);
// Reads any JSON file under the data folder; throws std::runtime_error naming the file.
Json ReadDataJson(const std::string& path);

}  // namespace engine
