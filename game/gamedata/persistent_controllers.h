#pragma once
// Scene components for editor-wired events: auto-save points, story endings, money.
#include "engine/core/component.h"

namespace GameData::Persistent {

// Saves slot 0 when its event fires.
class AutoSaveController : public engine::Component {
public:
    void AutoSave();
};

// Marks a story ending as reached (in memory; the next save stores it).
class PersistentEndController : public engine::Component {
public:
    void CompleteEnd(int index);
};

// Money checks and changes (in memory; the next save stores them).
class PersistentMoneyController : public engine::Component {
public:
    int money = 0;
    bool CheckMoney() const;
    void addMoney(int amount);
    void addMoney();
    void UseMoney(int amount);
    void UseMoney();
};

}  // namespace GameData::Persistent
