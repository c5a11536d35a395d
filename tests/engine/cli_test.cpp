#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/cli.h"

namespace {
int RunMimic(const std::string& args) {
    std::string cmd = std::string(MIMIC_BINARY) + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WEXITSTATUS(status);
}
}  // namespace

TEST(CommandLine, ParsesFlagsAndRejectsBadValues) {
    struct Case {
        std::vector<const char*> argv;
        bool ok;
    };
    std::vector<Case> cases = {
        {{"mimic", "--headless", "--frames", "120", "--seed", "7", "--scene", "Boot"}, true},
        {{"mimic", "--bogus"}, false},
        {{"mimic", "--frames"}, false},
        {{"mimic", "--frames", "-3"}, false},
        {{"mimic", "--frames", "12x"}, false},
        {{"mimic", "--seed", "abc"}, false},
        {{"mimic", "--scene", ""}, false},
        {{"mimic", "--input", "walk.json"}, true},
        {{"mimic", "--input"}, false},
    };
    for (auto& c : cases) {
        auto r = app::ParseArgs(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(r.error.empty(), c.ok) << c.argv.back() << ": " << r.error;
    }
    const char* argv[] = {"mimic", "--headless", "--frames", "5", "--seed", "99"};
    auto r = app::ParseArgs(6, argv);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 5);
    EXPECT_EQ(*r.options.seed, 99u);
}

TEST(CommandLine, ExitCodesOfTheBinary) {
    std::string data = std::string("--data ") + MIMIC_ASSETS_DIR;
    EXPECT_EQ(RunMimic("--headless --frames 30 " + data), 0);
    EXPECT_EQ(RunMimic("--bogus"), 2);
    EXPECT_EQ(RunMimic("--headless --frames 2 --scene NoSuchScene " + data), 1);
    EXPECT_EQ(RunMimic("--headless --frames 2 --data /nonexistent/mimic-data"), 1);
    EXPECT_EQ(RunMimic("--headless --frames 2 --input /nonexistent/script.json " + data), 1);
}
