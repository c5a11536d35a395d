#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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
        {{"mimic", "--input", "random:7"}, true},
        {{"mimic", "--input", "random:"}, false},
        {{"mimic", "--input", "random:-1"}, false},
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

// Ctrl-C and SIGTERM end a headless run before its next frame, with 128 + the signal. The signal is
// sent while the child still holds it back, so it is pending when the run starts taking it.
TEST(CommandLine, AnInterruptedHeadlessRunEndsCleanlyWithTheInterruptedExitCode) {
    for (int signal : {SIGINT, SIGTERM}) {
        sigset_t both, previous;
        sigemptyset(&both);
        sigaddset(&both, SIGINT);
        sigaddset(&both, SIGTERM);
        ASSERT_EQ(sigprocmask(SIG_BLOCK, &both, &previous), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execl(MIMIC_BINARY, MIMIC_BINARY, "--headless", "--frames", "100000000", "--data", MIMIC_ASSETS_DIR,
                  "--persistent", "/tmp/mimic-interrupt-test", static_cast<char*>(nullptr));
            _exit(127);
        }
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    }
}

// Under the sanitizers this catches cached data assets outliving the object table at exit.
TEST(CommandLine, ARunThatLoadedDataAssetsExitsCleanly) {
    std::string data = std::string("--data ") + MIMIC_ASSETS_DIR + " --persistent /tmp/mimic-exit-test";
    EXPECT_EQ(RunMimic("--headless --frames 2 --scene Arena " + data), 0);
}
