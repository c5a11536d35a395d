#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/cli.h"
#include "support/world_fixture.h"

namespace {
int RunMimic(const std::string& args) {
    std::string cmd = std::string(MIMIC_BINARY) + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WEXITSTATUS(status);
}
// As RunMimic, keeping what the run wrote to stderr.
int RunMimic(const std::string& args, std::string& errors) {
    std::filesystem::path out = testing_support::ScratchDir("stderr") / "stderr.txt";
    std::string cmd = "timeout 60 " + std::string(MIMIC_BINARY) + " " + args + " >/dev/null 2>" + out.string();
    int status = std::system(cmd.c_str());
    std::ifstream in(out);
    errors.assign(std::istreambuf_iterator<char>(in), {});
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
        {{"mimic", "--size", "1920x1080"}, true},
        {{"mimic", "--size", "1920"}, false},
        {{"mimic", "--size", "0x540"}, false},
        {{"mimic", "--size", "20000x540"}, false},
        {{"mimic", "--size", "12x34y"}, false},
        {{"mimic", "--version"}, true},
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
    const char* sized[] = {"mimic", "--size", "1280x720"};
    r = app::ParseArgs(3, sized);
    EXPECT_EQ(r.options.width, 1280);
    EXPECT_EQ(r.options.height, 720);
}

TEST(CommandLine, ExitCodesOfTheBinary) {
    std::string data = std::string("--data ") + MIMIC_ASSETS_DIR;
    EXPECT_EQ(RunMimic("--headless --frames 30 " + data), 0);
    EXPECT_EQ(RunMimic("--bogus"), 2);
    EXPECT_EQ(RunMimic("--headless --frames 2 --scene NoSuchScene " + data), 1);
    EXPECT_EQ(RunMimic("--headless --frames 2 --data /nonexistent/mimic-data"), 1);
    EXPECT_EQ(RunMimic("--headless --frames 2 --input /nonexistent/script.json " + data), 1);
    EXPECT_EQ(RunMimic("--version"), 0);
    // The window mode on SDL's dummy driver (as the tests run) has no display: it says so and stops.
    EXPECT_EQ(RunMimic("--frames 2 " + data), 1);
    // No folder of the player's own for saves: refused rather than shared under /tmp.
    std::string homeless = std::string("env -u HOME -u XDG_DATA_HOME -u MIMIC_PERSISTENT_DIR ") + MIMIC_BINARY +
                           " --headless --frames 2 " + data + " >/dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(homeless.c_str())), 1);
}

// An input script that is no file (a directory, a device, a FIFO) ends the run with exit 1 and one
// line naming it and why, at once: never a wait, a growth of memory or an abort.
TEST(CommandLine, AnInputThatIsNoScriptFileIsAnErrorNamingIt) {
    auto dir = testing_support::ScratchDir("inputs");
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    struct Case {
        std::string input;
        const char* cause;
    };
    std::string data = std::string(" --data ") + MIMIC_ASSETS_DIR + " --persistent " + (dir / "persistent").string();
    for (const Case& c : {Case{dir.string(), "Is a directory"}, Case{"/dev/zero", "device"},
                          Case{(dir / "fifo.json").string(), "FIFO"}}) {
        SCOPED_TRACE(c.input);
        std::string errors;
        EXPECT_EQ(RunMimic("--headless --frames 2 --input " + c.input + data, errors), 1);
        EXPECT_NE(errors.find("Cannot read input script " + c.input + ": "), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.cause), std::string::npos) << errors;
    }
}

// A scenes.json that cannot be read as the list of scenes is an error naming it, exit 1: the game
// never guesses another first scene.
TEST(CommandLine, ABrokenSceneListIsAnErrorNamingItWithExitOne) {
    auto dir = testing_support::ScratchDir("data");
    for (const auto& entry : std::filesystem::directory_iterator(MIMIC_ASSETS_DIR))
        if (entry.path().filename() != "scenes.json")
            std::filesystem::create_symlink(entry.path(), dir / entry.path().filename());
    const std::string list = (dir / "scenes.json").string();
    for (const char* text : {"{\"scenes\": [\"Start\", ", "", "{\"scenes\": \"Start\"}", "{\"scenes\": [1e999]}", "[]"}) {
        SCOPED_TRACE(text);
        std::ofstream(list, std::ios::binary | std::ios::trunc) << text;
        std::string errors;
        EXPECT_EQ(RunMimic("--headless --frames 2 --data " + dir.string() + " --persistent " + (dir / "p").string(), errors), 1);
        EXPECT_NE(errors.find("The scene list " + list), std::string::npos) << errors;
    }
}

// The data folder is found from the executable's real place, so a link to it on the PATH works.
TEST(CommandLine, RunsThroughASymlinkWithoutNamingTheDataFolder) {
    auto dir = testing_support::ScratchDir("symlinked");
    std::filesystem::create_symlink(MIMIC_BINARY, dir / "mimic");
    std::string cmd = "cd / && env -u MIMIC_DATA PATH=" + dir.string() + ":/usr/bin:/bin mimic --headless --frames 2 --persistent " +
                      (dir / "persistent").string() + " >/dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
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
