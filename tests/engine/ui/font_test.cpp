#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/ui/font_cache.h"
#include "support/world_fixture.h"

using namespace engine;
using namespace engine::ui;

class FontTest : public testing_support::WorldTest {
protected:
    void TearDown() override {
        ::unsetenv("MIMIC_FONT");
        Fonts::SetFontPath("");  // back to fontconfig's choice for the tests that follow
        WorldTest::TearDown();
    }
};

// fontconfig picks the CJK family the setup installs; MIMIC_FONT still wins; a font that cannot be
// opened is one error line and no text, not a crash.
TEST_F(FontTest, FontconfigFindsTheFontAndTheEnvironmentOverridesIt) {
    ::unsetenv("MIMIC_FONT");
    Fonts::SetFontPath("");
    std::string found = Fonts::FontPath();
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(std::filesystem::exists(found)) << found;
    EXPECT_NE(Fonts::Get(24), nullptr);
    EXPECT_GT(Fonts::Measure("设置 Settings", 24, 0).x, 0);

    ::setenv("MIMIC_FONT", "/nonexistent/font.ttf", 1);
    Fonts::SetFontPath("");
    EXPECT_EQ(Fonts::FontPath(), "/nonexistent/font.ttf");
    LogCapture log;
    EXPECT_EQ(Fonts::Get(24), nullptr);
    EXPECT_EQ(Fonts::Get(30), nullptr);
    EXPECT_EQ(Fonts::Measure("text", 24, 0).x, 0);
    int errors = 0;
    for (auto& line : log.lines()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
}
