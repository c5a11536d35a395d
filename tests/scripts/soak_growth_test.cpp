// The soak's judge of steady growth, on memory samples made up for each shape a run can have.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "support/world_fixture.h"

namespace {

// Samples every 10 s for `seconds`; rss(t) in KB; the peak is the running maximum.
int Judge(int seconds, const std::function<long(int)>& rss) {
    auto file = testing_support::ScratchDir("samples") / "run.mem";
    std::ofstream out(file);
    long peak = 0;
    for (int t = 10; t <= seconds; t += 10) {
        long now = rss(t);
        peak = std::max(peak, now);
        out << t << ' ' << now << ' ' << peak << '\n';
    }
    out.close();
    std::string cmd = "python3 " + std::string(MIMIC_ASSETS_DIR) + "/../scripts/soak_growth.py " + file.string() +
                      " 32 test >/dev/null";
    return WEXITSTATUS(std::system(cmd.c_str()));
}

TEST(SoakGrowth, OnlyASteadyRiseThatKeepsSettingPeaksFailsTheSoak) {
    const long base = 400 * 1024;
    auto wobble = [](int t) { return (t / 10) % 2 ? 1500L : -1500L; };  // play comes and goes
    struct Case {
        const char* name;
        int seconds;
        std::function<long(int)> rss;
        int exit;
    };
    const Case cases[] = {
        {"flat with noise", 450, [&](int t) { return base + wobble(t); }, 0},
        {"warm-up in the first minute, then flat", 450, [&](int t) { return base + std::min(t, 60) * 500L; }, 0},
        {"one step up, then flat", 450, [&](int t) { return base + (t >= 240 ? 3000 : 0); }, 0},
        {"a slow leak of 45 KB a minute", 450, [&](int t) { return base + t * 45L / 60; }, 1},
        {"a leak under noise", 450, [&](int t) { return base + t * 200L / 60 + wobble(t); }, 1},
        {"too short to judge", 150, [&](int t) { return base + t * 1000L; }, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Judge(c.seconds, c.rss), c.exit) << c.name;
}

}  // namespace
