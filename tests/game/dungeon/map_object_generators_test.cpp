/*
 * Runs the steps that place hero, boss, shop, decoration, scattered prefabs and monsters on a
 * level map, and checks where their things land. The fixture ties a BFSMapGenerator to three
 * painters, and Step() makes a step that points at that map. Rooms must exist before a step runs,
 * so a test either calls map->Generator() or writes them by hand. Results are read from the
 * tilemaps, the steps' own fields, or the scene's objects, where a spawned template's root is
 * named with "(Clone)" added.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/tilemap.h"
#include "game/actors/actor.h"
#include "game/actors/ai/ai_input_handler.h"
#include "game/actors/combat/contact_handlers.h"
#include "game/actors/core/state_data_holder.h"
#include "game/dungeon/encounters/spawners.h"
#include "game/dungeon/generator/map_object_generators.h"
#include "support/world_fixture.h"

using namespace engine;
using namespace ProceduralMap::Generator;

namespace {

// A real room box on seeded draws, with its three painters; the object steps run over it.
class MapObjectsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        tile = Tile::Create(nullptr);
        floor = Painter("Floor");
        walls = Painter("Walls");
        lock = Painter("Lock");
        floor->floorTile.TileBases = {tile};
        // Every wall kind listed gets the same tile, so the tests can ask whether a cell has a
        // wall but not which piece it is.
        for (CustomTileBase* kind :
             {&walls->topWall, &walls->sideLeftWall, &walls->sideRightWall, &walls->bottomWall,
              &walls->wallInnerCornerDownLeft, &walls->wallInnerCornerDownRight, &walls->wallDiagonalCornerDownLeft,
              &walls->wallDiagonalCornerDownRight, &walls->wallDiagonalCornerUpLeft, &walls->wallDiagonalCornerUpRight,
              &walls->wallFull, &walls->wallFullEightDirections, &walls->wallBottmEightDirections})
            kind->TileBases = {tile};
        map = World::CreateGameObject("Rooms")->AddComponent<BFSMapGenerator>();
        auto options = std::make_shared<ProceduralMap::SimpleWalkOptions>();
        options->step = 10;
        options->times = 10;
        map->_options = options;
        map->_mapVisualizer.reset(floor);
        map->_wallVisualizer.reset(walls);
        map->_bossLockWallVisualizer.reset(lock);
        map->_boxSize = 64;
        map->_splitMinSize = 8;
        map->space = 1;
        WriteData("templates/Thing.json", R"({"root": {"id": 1, "name": "Thing"}})");
        WriteData("templates/Trigger.json", R"({"root": {"id": 1, "name": "BossTrigger", "children": [
            {"id": 2, "name": "Spawn", "components": [{"type": "BossSpawn"}]}]}})");
        thing = AssetStore::Load<Template>("templates/Thing.json");
    }
    MapVisualizer* Painter(const std::string& name) {
        GameObject* o = World::CreateGameObject(name);
        o->AddComponent<Tilemap>();
        return o->AddComponent<MapVisualizer>();
    }
    // Each call makes a fresh object, so no step carries over results. The caller sets the step's
    // own fields before Generator().
    template <class G> G* Step() {
        auto* g = World::CreateGameObject("Step")->AddComponent<G>();
        g->mapgenerator.reset(map);
        g->generateName = "step";
        return g;
    }
    // Both edges count as inside and z is ignored. The monster test wants positions outside, so
    // counting the edges makes its check stricter.
    static bool Inside(const BoundsInt& room, Vec3 p) {
        return p.x >= room.xMin() && p.x <= room.xMax() && p.y >= room.yMin() && p.y <= room.yMax();
    }

    std::shared_ptr<Tile> tile;
    MapVisualizer *floor = nullptr, *walls = nullptr, *lock = nullptr;
    BFSMapGenerator* map = nullptr;
    std::shared_ptr<Template> thing;
};

TEST_F(MapObjectsTest, HeroFirstRoomBossLastShopBetweenAndTheLockWallHidden) {
    map->Generator();
    ASSERT_GE(map->rooms.size(), 3u);
    auto* cam = World::CreateGameObject("Camera")->AddComponent<VirtualCamera>();
    auto* hero = Step<PlayerGenerator>();
    hero->player = thing;
    hero->mainCamera.reset(cam);
    hero->Generator();
    ASSERT_TRUE(hero->_player);
    EXPECT_EQ(hero->_player->position(), map->rooms.front().center());
    EXPECT_EQ(cam->Follow(), hero->_player.get());

    auto* boss = Step<BossGenerator>();
    boss->bossTrigger = AssetStore::Load<Template>("templates/Trigger.json");
    boss->boss = thing;
    boss->lockTile = tile;
    boss->Generator();
    EXPECT_EQ(boss->_bossTrigger->position(), map->rooms.back().center());
    EXPECT_EQ(boss->_bossTrigger->GetComponentInChildren<BossSpawn>(true)->target, thing);
    // This count and the loop below work as a pair: the loop finds each corridor cell painted, and
    // the equal count rules out extra tiles.
    EXPECT_EQ(lock->tilemap()->tileCount(), static_cast<int>(map->tilesCorridor.size()));
    for (Vec2i c : map->tilesCorridor) EXPECT_TRUE(lock->HasTile({c.x, c.y, 0}));
    EXPECT_FALSE(lock->gameObject()->activeSelf());

    // Twenty runs, because a single random pick could miss the end rooms by luck. If all of ten
    // rooms could be drawn, twenty runs would miss both ends with a chance of only about 0.01.
    for (int i = 0; i < 20; ++i) {
        auto* shop = Step<ShopGenerator>();
        shop->weaponShop = thing;
        shop->Generator();
        const Vec3 at = shop->_weaponShop->position();
        EXPECT_FALSE(at == map->rooms.front().center() || at == map->rooms.back().center());
    }
}

TEST_F(MapObjectsTest, TooFewRoomsSkipTheirStepsWithAnErrorLine) {
    struct Case {
        int rooms;
        int heroErrors, bossErrors, shopErrors;
    };
    // With no rooms all three steps report an error. With two, hero and boss have one each and
    // only the shop, which needs a room between them, reports. The log gathers across the steps,
    // so the totals run 1, 2, 3 and then 0, 0, 1.
    for (const Case& c : {Case{0, 1, 1, 1}, Case{2, 0, 0, 1}}) {
        map->rooms.assign(static_cast<std::size_t>(c.rooms), BoundsInt({0, 0, 0}, {10, 10, 1}));
        LogCapture log;
        auto* hero = Step<PlayerGenerator>();
        hero->player = thing;
        hero->Generator();
        EXPECT_EQ(log.count(LogLevel::Error), c.heroErrors);
        auto* boss = Step<BossGenerator>();
        boss->bossTrigger = thing;
        boss->Generator();
        EXPECT_EQ(log.count(LogLevel::Error), c.heroErrors + c.bossErrors);
        auto* shop = Step<ShopGenerator>();
        shop->weaponShop = thing;
        shop->Generator();
        EXPECT_EQ(log.count(LogLevel::Error), c.heroErrors + c.bossErrors + c.shopErrors) << c.rooms << " rooms";
        EXPECT_FALSE(shop->_weaponShop);
    }
}

TEST_F(MapObjectsTest, DecorationPercentPaintsNoneOrEveryFloorCell) {
    map->Generator();
    auto* decorations = World::CreateGameObject("Decor")->AddComponent<Tilemap>();
    // At 0 and 100 percent the result doesn't hang on the draws, so the count is exact. Both
    // passes share one tilemap, hence the clearing.
    for (int percent : {0, 100}) {
        decorations->ClearAllTiles();
        auto* step = Step<DecorationGenerator>();
        step->_floorMap.reset(floor->tilemap());
        step->_floorDecorationMap.reset(decorations);
        step->_floorTile.TileBases = {tile};
        step->_floorPercent = percent;
        step->Generator();
        EXPECT_EQ(decorations->tileCount(), percent == 0 ? 0 : static_cast<int>(map->Floors()->size()));
    }
}

TEST_F(MapObjectsTest, ScatterLeavesCorridorsTheirMouthsAndPassagesClear) {
    map->Generator();
    auto* step = Step<PrefabGenerator>();
    step->_floorMap.reset(floor->tilemap());
    step->_prefabs = {thing};
    // At 100 percent each cell that may hold a prefab gets one, so the children can be counted
    // against the open cells below.
    step->_percent = 100;
    step->Generator();
    auto free = [&](int x, int y) { return floor->HasTile({x, y, 0}) && !walls->HasTile({x, y, 0}); };
    // Thirteen cells must be free: the block of nine around c and the four cells two steps away
    // along the axes. A passage one cell wide fails on its side walls.
    auto clear = [&](Vec2i c) {
        bool all = free(c.x + 2, c.y) && free(c.x - 2, c.y) && free(c.x, c.y + 2) && free(c.x, c.y - 2);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) all = all && free(c.x + dx, c.y + dy);
        return all;
    };
    int open = 0, vertical = 0, horizontal = 0, belowAMouth = 0;
    for (Vec2i c : *map->Floors()) {
        vertical += walls->HasTile({c.x + 1, c.y, 0}) && walls->HasTile({c.x - 1, c.y, 0});
        horizontal += walls->HasTile({c.x, c.y + 1, 0}) && walls->HasTile({c.x, c.y - 1, 0});
        // A body stands on its cell and rises into the one above: both must be clear.
        open += clear(c) && clear({c.x, c.y + 1});
        belowAMouth += clear(c) && !clear({c.x, c.y + 1});
    }
    // Without these three asserts the checks below could pass on a map that has no mouths or
    // narrow corridors to keep clear.
    ASSERT_GT(belowAMouth, 0) << "the seeded map has open cells whose cell above is not";
    ASSERT_GT(vertical, 0) << "the seeded map has one-cell vertical corridors";
    ASSERT_GT(horizontal, 0) << "and horizontal ones";
    EXPECT_EQ(floor->gameObject()->childCount(), open);
    for (const auto& child : floor->gameObject()->children()) {
        const Vec3 p = child->position();
        EXPECT_EQ(p.x - std::floor(p.x), 0.5f);
        // A bare cast would round toward zero: -0.5 lies in cell -1 but would be cast to 0.
        const Vec2i c{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
        for (int up : {0, 1})
            for (int d = -2; d <= 2; ++d) {
                ASSERT_TRUE(free(c.x + d, c.y + up) && free(c.x, c.y + up + d)) << "in a narrow passage at " << c.x << "," << c.y;
                // d / 2 rounds toward zero, so d from -2 to 2 gives -1, 0, 0, 0, 1: three cells in
                // the row above and three below. With the line before, that makes the same
                // thirteen cells as clear.
                ASSERT_TRUE(free(c.x + d / 2, c.y + up + 1) && free(c.x + d / 2, c.y + up - 1)) << "against a wall at " << c.x << "," << c.y;
            }
    }
}

TEST(EnemyHealthFactor, TruncatesButNeverLeavesAMonsterBornDead) {
    struct Case {
        int hp;
        float factor;
        int want;
    };
    // 25 x 1.5 = 37.5 is cut to 37, and 31.25 to 31. 3 x 0.1 would be cut to 0, so it is raised to
    // 1. 2000000000 x 2 passes the largest int and stops there, as converting such a float
    // directly would be undefined.
    for (const Case& c : {Case{25, 1.5f, 37}, Case{25, 1.25f, 31}, Case{3, 0.1f, 1}, Case{2000000000, 2, 2147483647}})
        EXPECT_EQ(EnemyGenerator::AdjustHp(c.hp, c.factor), c.want) << c.hp << " x " << c.factor;
}

TEST_F(MapObjectsTest, MonstersSleepInTheMiddleRoomsWithScaledNumbers) {
    LogCapture quiet;  // a bare monster without art reports nothing that matters here
    WriteData("data/state/Mob.json", R"({"type": "StateDataDefine", "fields": {"BaseData": {"HP": 25, "maxHP": 25}}})");
    WriteData("templates/Mob.json", R"({"root": {"id": 1, "name": "Mob", "components": [{"type": "Enemy"}],
        "children": [{"id": 2, "name": "Core", "components": [{"type": "CoreController"},
            {"type": "StateDataHolder", "fields": {"defaultStateData": "data/state/Mob.json"}}],
            "children": [{"id": 4, "name": "Skills"}]},
          {"id": 3, "name": "HitBox", "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true}},
            {"type": "DamageHandler", "fields": {"damage": 3}}]}]}})");
    WriteData("templates/Watch.json", R"({"root": {"id": 1, "name": "WatchByDis", "components": [{"type": "ActiveAIByDistance"}]}})");
    map->Generator();
    const int rooms = static_cast<int>(map->rooms.size());
    ASSERT_GE(rooms, 3);
    auto* hero = World::CreateGameObject("Player");
    hero->setTag("Player");
    auto* step = Step<EnemyGenerator>();
    step->enemies = {AssetStore::Load<Template>("templates/Mob.json")};
    step->minCountInRoom = 2;
    // The upper end is not drawn: 2 to 5 means at most four monsters a room, hence 4 * (rooms - 2)
    // below.
    step->maxCountInRoom = 5;
    step->farEnemies.clear();
    step->hpAjust = 1.5f;
    step->damageAjust = 0.5f;
    step->activeByDis = AssetStore::Load<Template>("templates/Watch.json");
    step->activeDistance = 12;
    step->Generator();
    int mobs = 0;
    for (GameObject* r : AllRootObjects()) {
        if (r->name() != "Mob(Clone)") continue;
        ++mobs;
        EXPECT_FALSE(r->activeSelf()) << "asleep until the hero comes near";
        EXPECT_FALSE(Inside(map->rooms.front(), r->position()));
        EXPECT_FALSE(Inside(map->rooms.back(), r->position()));
        auto* holder = r->GetComponent<Actor>()->DataHolder();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->BaseData().HP, 37);
        EXPECT_EQ(holder->BaseData().maxHP, 37);
        // 3 x 0.5 = 1.5 is cut to 1, just as 25 x 1.5 gives 37 above.
        EXPECT_EQ(r->Find("HitBox")->GetComponent<Combat::DamageHandler>()->damage, 1);
        EXPECT_TRUE(floor->HasTile({static_cast<int>(r->position().x), static_cast<int>(r->position().y), 0}));
    }
    EXPECT_GT(mobs, 0);
    EXPECT_LE(mobs, 4 * (rooms - 2));
    int watchers = 0;
    // The monsters are inactive, so the distance check sits on a separate root object made from
    // the Watch template, one for each monster.
    for (GameObject* r : AllRootObjects())
        if (auto* w = r->GetComponent<ActiveAIByDistance>()) {
            ++watchers;
            EXPECT_EQ(w->watchTarget.get(), hero);
            EXPECT_EQ(w->distance, 12);
        }
    EXPECT_EQ(watchers, mobs);
}

// A monster stands only where the floor holds all round it and no wall comes near: a room whose floor
// has holes and stray wall tiles, with every cell drawn many times over.
TEST_F(MapObjectsTest, MonstersStandOnlyWithFloorAllRoundAndNoWallNearBy) {
    map->space = 1;
    map->rooms = {BoundsInt{{0, 0, 0}, {4, 4, 0}}, BoundsInt{{10, 10, 0}, {20, 20, 0}},
                  BoundsInt{{40, 40, 0}, {4, 4, 0}}};
    ProceduralMap::CellSet floorCells, wallCells;
    for (int x = 10; x < 30; ++x)
        for (int y = 10; y < 30; ++y) {
            // Each column has a hole at every eleventh cell, such as (10, 17), where 70 + 51 =
            // 121. A stray wall may share its cell with floor, as at (12, 10), so looking for
            // floor alone would not keep monsters off it.
            if ((x * 7 + y * 3) % 11 != 0) floorCells.insert({x, y});
            if (x % 6 == 0 && y % 5 == 0) wallCells.insert({x, y});
        }
    floor->SetTiles(floorCells, tile);
    walls->SetTiles(wallCells, tile);
    auto* step = Step<EnemyGenerator>();
    step->enemies = {thing};
    step->farEnemies.clear();
    // With the upper end left out this gives exactly 400 attempts, the number the last check
    // compares with.
    step->minCountInRoom = 400;
    step->maxCountInRoom = 401;
    // The reach to keep free is 1 along x and 2 along y. The checks below probe at just those
    // distances, so the rows at y + 1 and y - 1 are not looked at.
    step->offset = {1, 2, 0};
    step->Generator();
    int placed = 0;
    for (GameObject* r : AllRootObjects()) {
        if (r->name() != "Thing(Clone)") continue;
        ++placed;
        const int x = static_cast<int>(r->position().x), y = static_cast<int>(r->position().y);
        for (int dx : {-1, 0, 1})
            for (int dy : {-2, 0, 2})
                EXPECT_TRUE(floor->HasTile({x + dx, y + dy, 0})) << x << "," << y << " floor at " << dx << "," << dy;
        for (Vec3i c : {Vec3i{x, y, 0}, Vec3i{x + 1, y + 2, 0}, Vec3i{x - 1, y - 2, 0}})
            EXPECT_FALSE(walls->HasTile(c)) << x << "," << y << " wall at " << c.x << "," << c.y;
    }
    EXPECT_GT(placed, 0) << "open cells are left to stand on";
    EXPECT_LT(placed, 400) << "attempts at cells without room round them fail";
}

}  // namespace
