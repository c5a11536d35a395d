#pragma once
// The object steps of a level's build chain. They run after the room generator and read its rooms,
// floor, corridors and painters: the hero in the first room, the boss trigger (and a hidden lock
// wall over every corridor) in the last, a shop in a room between, floor decorations, and
// templates scattered over open floor. Room 0 is the hero's, the last room the boss's.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/render/tilemap.h"
#include "engine/render/virtual_camera.h"
#include "game/dungeon/generator/custom_tile_base.h"
#include "game/dungeon/generator/map_generator.h"
#include "game/dungeon/generator/room_generators.h"

namespace ProceduralMap::Generator {

class MapObjectGenerator : public engine::Component, public MapGenerator {
public:
    engine::Ref<BFSMapGenerator> mapgenerator;
    std::string generateName;

    std::string getName() final { return generateName; }
    void Generator() override;

protected:
    // The room generator, or none with an error line naming this step.
    BFSMapGenerator* Map();
    // Room `index` of the map, or none (with an error line) when the map has too few rooms.
    const engine::BoundsInt* Room(int index, int needed);
};

class PlayerGenerator : public MapObjectGenerator {
public:
    std::shared_ptr<engine::Template> player;
    engine::Ref<engine::VirtualCamera> mainCamera;
    engine::Ref<engine::GameObject> _player;  // the copy
    void Generator() override;
};

class BossGenerator : public MapObjectGenerator {
public:
    std::shared_ptr<engine::Template> bossTrigger;
    std::shared_ptr<engine::Template> boss;
    std::shared_ptr<engine::TileBase> lockTile;
    engine::Ref<engine::GameObject> _bossTrigger;  // the copy
    void Generator() override;
};

class ShopGenerator : public MapObjectGenerator {
public:
    std::shared_ptr<engine::Template> weaponShop;
    engine::Ref<engine::GameObject> _weaponShop;  // the copy
    void Generator() override;
};

class EnemyGenerator : public MapObjectGenerator {
public:
    int minCountInRoom = 0;
    int maxCountInRoom = 0;
    std::vector<std::shared_ptr<engine::Template>> enemies;
    int farEnemyMinCount = 1;
    int farEnemyMaxCount = 2;
    float hpAjust = 1;
    float damageAjust = 1;
    std::vector<std::shared_ptr<engine::Template>> farEnemies;
    engine::Vec3i offset{0, 0, 0};
    std::shared_ptr<engine::Template> activeByDis;
    float activeDistance = 0;
    engine::Ref<engine::GameObject> _player;

    void Generator() override;
    // The health after the factor, truncated toward zero but never below 1 (a monster is never
    // born dead).
    static int AdjustHp(int hp, float factor);

private:
    void PlaceFrom(const std::vector<std::shared_ptr<engine::Template>>& list, const engine::BoundsInt& room,
                   int minCount, int maxCount);
    bool CellIsOpen(engine::Vec3i cell) const;
    void Place(const std::shared_ptr<engine::Template>& monster, engine::Vec3 at);
};

class DecorationGenerator : public MapObjectGenerator {
public:
    engine::Ref<engine::Tilemap> _floorMap;
    engine::Ref<engine::Tilemap> _floorDecorationMap;
    CustomTileBase _floorTile;
    int _floorPercent = 0;
    void Generator() override;
};

class PrefabGenerator : public MapObjectGenerator {
public:
    engine::Ref<engine::Tilemap> _floorMap;
    std::vector<std::shared_ptr<engine::Template>> _prefabs;
    int _percent = 0;
    int _denominator = 100;
    void Generator() override;
};

}  // namespace ProceduralMap::Generator
