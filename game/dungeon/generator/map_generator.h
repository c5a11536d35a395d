#pragma once
// One step of a level's build chain.
#include <string>

class MapGenerator {
public:
    virtual ~MapGenerator() = default;
    virtual std::string getName() = 0;
    virtual void Generator() = 0;
};
