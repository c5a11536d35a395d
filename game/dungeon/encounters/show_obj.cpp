/*
 * Shows one of several alternative objects by an index kept as text in PersistManager, and writes
 * that index. At Start a ShowObj hides its whole list and, after a short wait, reads its flag once
 * and activates the match. ChgObjShowIndex stores the text and touches no ShowObj, so a new index
 * takes effect when a ShowObj next starts. Both sides must arrive at the same flag name.
 */
#include "game/dungeon/encounters/show_obj.h"

#include <charconv>

#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/reflect/registry.h"
#include "game/framework/str_util.h"
#include "game/gamedata/persist_manager.h"

using GameData::Persistent::PersistManager;

std::string ShowObj::FlagKey() const {
    if (key) return key->key();
    return LevelNamePrefix ? BaseTool::StrUtil::getUniqueName(gameObject()->name()) : gameObject()->name();
}

// With count 3, "2" selects 2, while "3" and "-1" parse as numbers but fail the range test.
std::optional<int> ShowObj::ParseIndex(const std::string& text, int count) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "2x", "" and " 1" select nothing, and so does overflow.
    if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
    if (value < 0 || value >= count) return std::nullopt;
    return value;
}

void ShowObj::Start() {
    for (auto& o : objects)
        if (o) o->SetActive(false);
    StartRoutine(ShowAfterDelay());
}

engine::Routine ShowObj::ShowAfterDelay() {
    co_await engine::WaitForSeconds{0.2f};
    const int count = static_cast<int>(objects.size());
    // Variant 0 stands when no flag is stored, but a stored text that does not parse turns the
    // choice into none and leaves the whole list hidden. The later test against count also covers
    // an empty list, where even 0 is out of range.
    std::optional<int> chosen = 0;
    if (auto stored = PersistManager::instance().GetValueByKey(FlagKey())) chosen = ParseIndex(*stored, count);
    if (chosen && *chosen < count && objects[*chosen]) objects[*chosen]->SetActive(true);
}

void ChgObjShowIndex::chgValue() { chgValue(index); }

// The object's own name wins over the key asset, and with neither nothing is written. The text is
// stored as given; ParseIndex judges it on reading.
void ChgObjShowIndex::chgValue(std::string i_index) {
    std::string flag;
    if (keyIsSelf)
        flag = BaseTool::StrUtil::getUniqueName(gameObject()->name());
    else if (key)
        flag = key->key();
    else
        return;
    PersistManager::instance().SetValueByKey(flag, i_index);
}

void ChgObjShowIndex::Touched(engine::GameObject* other) {
    if (isTouch && other && other->CompareTag("Player")) chgValue(index);
}
void ChgObjShowIndex::OnTriggerEnter2D(engine::Collider2D* other) { Touched(other ? other->gameObject() : nullptr); }
void ChgObjShowIndex::OnCollisionEnter2D(const engine::Collision2D& collision) {
    Touched(collision.gameObject);
}

MIMIC_REGISTER(ShowObjectKey) { type.field("descript", &ShowObjectKey::descript); }
MIMIC_REGISTER(ShowObj) {
    type.field("key", &ShowObj::key)
        .field("LevelNamePrefix", &ShowObj::LevelNamePrefix)
        .field("indexDes", &ShowObj::indexDes)
        .field("objects", &ShowObj::objects);
}
MIMIC_REGISTER(ChgObjShowIndex) {
    type.field("isTouch", &ChgObjShowIndex::isTouch)
        .field("keyIsSelf", &ChgObjShowIndex::keyIsSelf)
        .field("key", &ChgObjShowIndex::key)
        .field("index", &ChgObjShowIndex::index)
        .field("indexDes", &ChgObjShowIndex::indexDes)
        .method("chgValue", static_cast<void (ChgObjShowIndex::*)()>(&ChgObjShowIndex::chgValue))
        .method("chgValue", static_cast<void (ChgObjShowIndex::*)(std::string)>(&ChgObjShowIndex::chgValue));
}
