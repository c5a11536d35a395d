/*
 * Pins the JSON form of SimpleWalkOptions: the exact text on writing, defaults for absent keys and
 * null tiles on reading, and an exception for a value of the wrong type.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/dungeon/generator/simple_walk_options.h"

using nlohmann::ordered_json;
using ProceduralMap::SimpleWalkOptions;

TEST(SimpleWalkOptions, WritesFieldsInDeclarationOrderAndReadsThemBack) {
    SimpleWalkOptions o;
    o.start = {3, -4};
    o.floorTile = "tiles/Floor";
    o.step = 12;
    o.times = 7;
    o.resetStart = true;
    // ordered_json keeps insertion order, where plain nlohmann::json would sort the keys, so
    // comparing the text also checks field order.
    const ordered_json j = o;
    EXPECT_EQ(
        j.dump(),
        R"({"start":{"x":3,"y":-4},"floorTile":"tiles/Floor","wallTile":"","step":12,"times":7,"resetStart":true})");
    EXPECT_EQ(j.get<SimpleWalkOptions>(), o);
}

TEST(SimpleWalkOptions, MissingKeysKeepDefaultsAndNullTilesAreNone) {
    // The partial start takes y as 2 and leaves x at 0.
    const auto o = ordered_json::parse(R"({"start":{"y":2},"wallTile":null,"times":3})").get<SimpleWalkOptions>();
    EXPECT_EQ(o.start, (engine::Vec2i{0, 2}));
    EXPECT_EQ(o.wallTile, "");
    EXPECT_EQ(o.step, 0);
    EXPECT_EQ(o.times, 3);
    EXPECT_FALSE(o.resetStart);
    EXPECT_EQ(ordered_json::object().get<SimpleWalkOptions>(), SimpleWalkOptions{});
}

TEST(SimpleWalkOptions, AWrongTypeFailsTheRead) {
    EXPECT_THROW(ordered_json::parse(R"({"step":"ten"})").get<SimpleWalkOptions>(), nlohmann::json::exception);
}
