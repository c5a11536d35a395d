#pragma once
// A clean world with an off-screen renderer of a chosen size, and small sprite sheets made on the
// spot: each sprite a block of one colour.
#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/draw.h"
#include "support/world_fixture.h"

namespace testing_support {

struct SheetSprite {
    std::string name;
    engine::Color color;
};

class RenderTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::render::Shutdown();
        engine::render::BackendOptions o;
        o.headless = true;
        o.width = 160;
        o.height = 90;
        ASSERT_TRUE(engine::render::Init(o));
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::render::ClearMaterialCache();
        engine::render::Shutdown();
    }

    // sprites/<sheet>.png and .json: sprites side by side, `size` texels square, `ppu` per unit,
    // pivot at the centre.
    void WriteSheet(const std::string& sheet, const std::vector<SheetSprite>& sprites, int size = 4, int ppu = 4) {
        int w = size * static_cast<int>(sprites.size());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, size, 32, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_NE(s, nullptr);
        std::string table = "{\"texelsPerUnit\": " + std::to_string(ppu) + ", \"sprites\": {";
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            auto c = sprites[i].color;
            auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
            SDL_Rect r{static_cast<int>(i) * size, 0, size, size};
            SDL_FillRect(s, &r, SDL_MapRGBA(s->format, byte(c.r), byte(c.g), byte(c.b), byte(c.a)));
            if (i) table += ", ";
            table += "\"" + sprites[i].name + "\": {\"rect\": [" + std::to_string(r.x) + ", 0, " + std::to_string(size) +
                     ", " + std::to_string(size) + "], \"pivot\": [0.5, 0.5]}";
        }
        table += "}}";
        auto png = data_ / "sprites" / (sheet + ".png");
        std::filesystem::create_directories(png.parent_path());
        ASSERT_EQ(IMG_SavePNG(s, png.string().c_str()), 0);
        SDL_FreeSurface(s);
        WriteData("sprites/" + sheet + ".json", table);
    }

    static engine::render::Rgba Pixel(int x, int y) { return engine::render::ReadScreenPixel(x, y); }
};

}  // namespace testing_support
