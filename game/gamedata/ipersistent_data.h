#pragma once
// A save participant: told of every save and load, in ascending PersistenceSort.
#include "game/gamedata/persistent_data.h"

namespace GameData::Persistent {

class IPersistentData {
public:
    virtual ~IPersistentData() = default;
    virtual int PersistenceSort() const { return 0; }
    virtual void SaveData(PersistentData& data) = 0;
    virtual void LoadData(PersistentData& data) = 0;
};

}  // namespace GameData::Persistent
