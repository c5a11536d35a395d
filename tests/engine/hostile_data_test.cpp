// Data files written to break the loader: each must load what it can, report the rest, and never
// hang, overflow or exhaust memory.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/render/line_renderer.h"
#include "engine/render/tilemap.h"
#include "engine/assets/template.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_manager.h"
#include "support/render_fixture.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Returns the bytes of a file under the test data folder; one that cannot be opened gives an empty
// string.
std::string FixtureText(const std::string& relative) {
    std::ifstream in(std::string(MIMIC_TEST_DATA_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class HostileDataTest : public testing_support::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        UseRealAssets();
    }
    // Returns the builder's error count, 0 when nothing was refused. The file name is there for
    // the error lines; the text comes from the caller.
    int Build(const std::string& text, const std::string& file = "scenes/Hostile.json") {
        return BuildSceneContents(scene_, ParseJson(text), file);
    }
    // The object must exist and be active, because the result of the lookup is used at once.
    template <class T> T* Find(const char* name) { return GameObject::FindByName(name)->GetComponent<T>(); }
};

TEST(ParseJson, RefusesNestingBeyondTheLimitWhereverItIs) {
    // nested(3) gives [[[]]], so the argument is exactly the depth reached.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(ParseJson(nested(kMaxJsonDepth)));
    EXPECT_NO_THROW(ParseJson("{\"a\": \"" + std::string(1000, '[') + "\"}"));  // brackets in a string
    // The text is a JSON string holding one escaped backslash. Its second backslash must not be
    // taken to escape the closing quote, or the string would seem to run on to the end.
    EXPECT_NO_THROW(ParseJson("\"\\\\\" ") );
    // Covers one level too many, brackets that never close, objects instead of arrays, and a
    // string with an escaped quote and a bracket ahead of the deep part. In the last one the outer
    // array adds the level that passes the limit.
    for (const std::string& text : {nested(kMaxJsonDepth + 1), std::string(160000, '['),
                                    "{\"a\": " + std::string(200, '{') + "}", "[\"\\\"[\", " + nested(kMaxJsonDepth) + "]"})
        EXPECT_THROW(ParseJson(text), Json::parse_error) << text.substr(0, 40);
}

TEST_F(HostileDataTest, AnInputScriptNestedTooDeepIsRefusedWithAnErrorLine) {
    WriteData("deep.json", std::string(100000, '['));
    LogCapture log;
    // PlayFile turns the refusal into false and a log line, so its caller needs no try block.
    EXPECT_FALSE(input::InputScript::PlayFile("deep.json"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "deep.json"));
}

TEST_F(HostileDataTest, ATaperedTexturedLineFinishesItsFrameWithinItsQuadCap) {
    ASSERT_EQ(Build(FixtureText("scenes/TaperedLine.json")), 0);
    Frames(1);
    auto* line = Find<LineRenderer>("WarningLine");
    EXPECT_GT(line->drawnQuads(), 0);
    EXPECT_LE(line->drawnQuads(), LineRenderer::kMaxQuads);

    // A line far longer than its cap allows is cut there, with one warning.
    line->positions = {{0, 0, 0}, {1e6f, 0, 0}};
    // The length is now a billion times the width (1e6 / 0.001), which takes the line to its cap.
    line->startWidth = line->endWidth = 0.001f;
    // Capture starts after the change and spans two frames, so a single line shows that the
    // warning is not repeated each frame.
    LogCapture log;
    Frames(2);
    EXPECT_EQ(line->drawnQuads(), LineRenderer::kMaxQuads);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(HostileDataTest, TileCellsAtTheEndsOfTheIntRangeDrawAndBound) {
    ASSERT_EQ(Build(FixtureText("scenes/TileAtIntMin.json")), 0);
    Frames(1);
    auto* map = Find<Tilemap>("Walls");
    EXPECT_EQ(map->tileCount(), 2);
    // From INT_MIN up to and including y = 9 there are 2147483648 + 10 = 2147483658 rows, more
    // than INT_MAX, so the size has to be cut.
    BoundsInt b = map->cellBounds();
    EXPECT_EQ(b.yMin(), INT_MIN);
    EXPECT_EQ(b.size.y, INT_MAX);  // cut: the true height does not fit an int
    // Adds the opposite corner. The far edge of this cell is INT_MAX + 1, which does not fit an
    // int either, so the world bounds must not be worked out in int.
    map->SetTile({INT_MAX, INT_MAX, 0}, map->GetTile({0, 9, 0}));
    Frames(1);
    Vec2 min, max;
    ASSERT_TRUE(map->WorldBounds(min, max));
    EXPECT_TRUE(std::isfinite(min.y) && std::isfinite(max.x));
    // The ends of the int range are about 2.15e9 from zero, so a limit of 2e9 leaves room for
    // float rounding.
    EXPECT_LT(min.y, -2e9f);
    EXPECT_GT(max.x, 2e9f);
}

// Each case pairs one bad value with the good cell [1, 1]: the bad value must cost exactly one
// error and the good cell must still be there.
TEST_F(HostileDataTest, NumbersOutsideTheirFieldsTypeAreRefusedAndTheRestLoads) {
    struct Case {
        const char* name;
        const char* fields;
    };
    // The first two lie one step outside the int range. The sides of the big rect fit an int, but
    // its area is 10,000,000,000 cells. The next rect starts at the last x and is 2 wide, so it
    // ends past the range. 1e300 fits a double but not a float, whose largest value is about
    // 3.4e38.
    for (const Case& c : {Case{"CellBelowInt", R"("tiles": [{"tile": "tiles/wall_top_0.json", "cells": [[0, -2147483649], [1, 1]]}])"},
                          Case{"CellAboveInt", R"("tiles": [{"tile": "tiles/wall_top_0.json", "cells": [[2147483648, 0], [1, 1]]}])"},
                          Case{"RectOfBillions", R"("tiles": [{"tile": "tiles/wall_top_0.json", "cells": [[1, 1]], "rects": [[0, 0, 100000, 100000]]}])"},
                          Case{"RectPastTheEnd", R"("tiles": [{"tile": "tiles/wall_top_0.json", "cells": [[1, 1]], "rects": [[2147483647, 0, 2, 1]]}])"},
                          Case{"IntField", R"("sortingOrder": 2147483648, "tiles": [{"tile": "tiles/wall_top_0.json", "cells": [[1, 1]]}])"},
                          Case{"FloatField", R"("cellSize": [1e300, 1], "tiles": [{"tile": "tiles/wall_top_0.json", "cells": [[1, 1]]}])"}}) {
        // Clears the Walls of the case before, so Find cannot return the old map. Build needs a
        // new scene afterwards, as scene_ belonged to the world just reset.
        Loop::ResetWorld();
        scene_ = World::CreateScene("Test");
        LogCapture log;
        int errors = Build(std::string(R"({"objects": [{"id": 1, "name": "Walls", "components": [{"type": "Tilemap", "fields": {)") +
                           c.fields + "}}]}]}");
        EXPECT_EQ(errors, 1) << c.name;
        EXPECT_TRUE(log.contains(LogLevel::Error, "scenes/Hostile.json")) << c.name;
        auto* map = Find<Tilemap>("Walls");
        EXPECT_TRUE(map->HasTile({1, 1, 0})) << c.name;
        Frames(1);
    }
}

}  // namespace

namespace {
class DataReadErrorsTest : public testing_support::WorldTest {};

// Every read error of a data file names the file and the cause, whatever stops the read.
TEST_F(DataReadErrorsTest, EveryFailedSceneReadNamesTheFileAndTheCause) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> plant;
        const char* cause;
    };
    // -1e999 is well-formed JSON but beyond a double, so its cause must differ from that of the
    // cut-off text. /dev/zero never ends, so it has to be refused for what it is and not after
    // reading it.
    const std::vector<Case> cases = {
        {"a number beyond range", [](const std::filesystem::path& p) { std::ofstream(p) << R"({"objects": [{"name": "A", "x": -1e999}]})"; },
         "number overflow"},
        {"not JSON", [](const std::filesystem::path& p) { std::ofstream(p) << "{\"objects\": ["; }, "not valid JSON"},
        {"a directory", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); }, "Is a directory"},
        {"/dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }, "device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = data_ / "scenes" / "Bad.json";
        // Clears whatever the last case planted, be it file, folder or link; for a link only the
        // link itself goes.
        std::filesystem::remove_all(file);
        std::filesystem::create_directories(file.parent_path());
        c.plant(file);
        // Stays empty if nothing is thrown, and then both searches below fail.
        std::string error;
        try {
            ReadDataJson("scenes/Bad.json");
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_NE(error.find("scenes/Bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
        // The check follows links, so the folder and the /dev/zero case stop here and only the two
        // real files go on to a scene load.
        if (!std::filesystem::is_regular_file(file)) continue;
        LogCapture log;  // and a scene load says so in its one line
        EXPECT_EQ(SceneManager::LoadSceneNow("Bad"), nullptr);
        ASSERT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_TRUE(log.contains(LogLevel::Error, "scenes/Bad.json: "));
        EXPECT_TRUE(log.contains(LogLevel::Error, c.cause));
    }
}
}  // namespace
