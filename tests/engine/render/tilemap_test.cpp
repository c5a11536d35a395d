/*
 * Checks that a tilemap stores tiles by cell, reports each batch of edits once, and converts
 * between cells and world positions. The fixture writes a small sheet and two tile files, which
 * the tests load through AssetStore and paint with SetTiles or from scene data. Tiles are compared
 * by pointer, so the tests depend on the store returning one shared object per file.
 */
#include <gtest/gtest.h>

#include "engine/render/tilemap.h"
#include "engine/scene/scene_manager.h"
#include "support/render_fixture.h"

using namespace engine;

class TilemapTest : public testing_support::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        WriteSheet("tiles", {{"floor_0", {0.5f, 0.5f, 0.5f, 1}}, {"wall_0", {0.2f, 0.1f, 0, 1}}});
        // The two files name their sprites in different forms, one by the sheet's file and "#",
        // one by the short form, so loading both covers both lookups.
        WriteData("tiles/floor_0.json", R"({"sprite": "sprites/tiles.json#floor_0"})");
        WriteData("tiles/wall_0.json", R"({"sprite": "tiles/wall_0"})");
    }
    Tilemap* MakeMap() { return World::CreateGameObject("Floor")->AddComponent<Tilemap>(); }
};

TEST_F(TilemapTest, BatchSetPaintsAndEmptyTilesClearInOneChange) {
    Tilemap* map = MakeMap();
    auto floor = AssetStore::Load<TileBase>("tiles/floor_0.json");
    auto wall = AssetStore::Load<TileBase>("tiles/wall_0.json");
    ASSERT_TRUE(floor && wall);
    EXPECT_EQ(floor->GetSprite({})->name, "floor_0");
    EXPECT_EQ(wall->GetSprite({})->name, "wall_0");  // the "<sheet>/<name>" form
    EXPECT_EQ(AssetStore::Load<Tile>("tiles/floor_0.json"), floor);  // one shared tile for both types

    // One entry per listener call: the outer size counts notifications, the inner size counts the
    // cells that really changed.
    std::vector<std::vector<Vec3i>> changes;
    map->AddChangeListener([&](const std::vector<Vec3i>& cells) { changes.push_back(cells); });
    map->SetTiles({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {floor, floor, wall, floor});
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].size(), 4u);
    EXPECT_TRUE(map->HasTile({2, 0, 0}));
    EXPECT_EQ(map->GetTile({2, 0, 0}), wall);
    EXPECT_FALSE(map->HasTile({3, 0, 0}));
    EXPECT_EQ(map->GetTile({3, 0, 0}), nullptr);

    // One batch: one cell cleared, one repainted, one unchanged (not reported), one new.
    map->SetTiles({{1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {5, 5, 0}}, {nullptr, floor, floor, wall});
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].size(), 3u);
    EXPECT_FALSE(map->HasTile({1, 0, 0}));
    EXPECT_EQ(map->GetTile({2, 0, 0}), floor);
    // Four tiles, less the cleared one, plus the new one at (5, 5), is four again; the repaint
    // does not count.
    EXPECT_EQ(map->tileCount(), 4);
    std::vector<Vec3i> used = map->GetUsedCells();
    // Used cells come row by row, y before x, so (2, 0) stands before (0, 1).
    EXPECT_EQ(used, (std::vector<Vec3i>{{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {5, 5, 0}}));
    // The bounds run from cell 0 to cell 5 on both axes, giving 6 x 6 x 1 with the empty cells
    // between included.
    EXPECT_EQ(map->cellBounds(), (BoundsInt({0, 0, 0}, {6, 6, 1})));

    map->SetTile({9, 9, 0}, nullptr);  // clearing an empty cell changes nothing
    EXPECT_EQ(changes.size(), 2u);
    map->ClearAllTiles();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[2].size(), 4u);
    EXPECT_EQ(map->tileCount(), 0);
    EXPECT_FALSE(map->HasTile({0, 0, 0}));
    EXPECT_EQ(map->cellBounds(), BoundsInt());
}

TEST_F(TilemapTest, MismatchedListsPaintWhatPairsUp) {
    Tilemap* map = MakeMap();
    auto floor = AssetStore::Load<TileBase>("tiles/floor_0.json");
    LogCapture log;
    // Two cells but one tile: index 0 is painted, the cell without a partner stays empty, and the
    // mismatch logs a single error.
    map->SetTiles({{0, 0, 0}, {1, 0, 0}}, {floor});
    EXPECT_TRUE(map->HasTile({0, 0, 0}));
    EXPECT_FALSE(map->HasTile({1, 0, 0}));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST_F(TilemapTest, CellsMapToWorldSquaresAndSceneDataPaints) {
    WriteData("scenes/Map.json", R"({"objects": [{"name": "Floor", "position": [10, 0, 0], "components": [
        {"type": "Tilemap", "fields": {"color": "#ff8080", "tiles": [
          {"tile": "tiles/floor_0.json", "rects": [[0, 0, 3, 2]]},
          {"tile": "tiles/wall_0.json", "cells": [[-1, 0], [-1, 1]]}]}}]}]})");
    WriteData("scenes.json", R"({"scenes": ["Map"]})");
    ASSERT_NE(SceneManager::LoadSceneNow("Map"), nullptr);
    auto* map = GameObject::FindByName("Floor")->GetComponent<Tilemap>();
    // The rect covers 3 x 2 = 6 cells and the wall lists 2 more, on negative x.
    EXPECT_EQ(map->tileCount(), 8);
    EXPECT_EQ(map->GetTile({-1, 1, 0})->name, "wall_0");
    // Hex 80 is 128 of 255, about 0.502, hence the tolerance.
    EXPECT_NEAR(map->color.g, 0.5f, 0.01f);
    // The object's position shifts the cells: 10 + 2 + 0.5 = 12.5 across and 1 + 0.5 = 1.5 up.
    EXPECT_EQ(map->GetCellCenterWorld({2, 1, 0}), (Vec3{12.5f, 1.5f, 0}));
    EXPECT_EQ(map->WorldToCell({12.99f, 1.01f, 0}), (Vec3i{2, 1, 0}));
    // Relative to the object this is (-0.5, -0.5), which must round down to -1; cutting towards
    // zero would give cell 0.
    EXPECT_EQ(map->WorldToCell({9.5f, -0.5f, 0}), (Vec3i{-1, -1, 0}));
}
