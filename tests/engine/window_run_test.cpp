// The game in a real window, on a private virtual X screen (Xvfb): skipped where there is none.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "support/world_fixture.h"

namespace {
// An X server of its own at a free display number, for as long as the test runs.
class VirtualScreen {
public:
    VirtualScreen(int width, int height) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            std::string fd = std::to_string(fds[1]), size = std::to_string(width) + "x" + std::to_string(height) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        pollfd p{fds[0], POLLIN, 0};
        char buf[16] = {};
        if (pid_ > 0 && poll(&p, 1, 10000) == 1 && read(fds[0], buf, sizeof buf - 1) > 0)
            display_ = ":" + std::string(buf).substr(0, std::string(buf).find('\n'));
        close(fds[0]);
        // The number comes as the server starts: wait, a few seconds at most, until its socket is there.
        if (!display_.empty()) {
            const std::string socket = "/tmp/.X11-unix/X" + display_.substr(1);
            for (int i = 0; i < 50 && access(socket.c_str(), F_OK) != 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ~VirtualScreen() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }  // empty: no screen

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Width and height of a PNG file, from its header.
bool PngSize(const std::string& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24] = {};
    if (!in.read(reinterpret_cast<char*>(b), 24)) return false;
    w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    return true;
}

class WindowRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb here";
        screen_ = std::make_unique<VirtualScreen>(1920, 1080);
        if (screen_->display().empty()) GTEST_SKIP() << "Xvfb did not start";
        dir_ = testing_support::ScratchDir("window");
    }
    // The environment of a window run on the virtual screen.
    std::string Env() const { return "env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy DISPLAY=" + screen_->display() + " "; }
    std::string Data() const {
        return std::string(" --data ") + MIMIC_ASSETS_DIR + " --persistent " + (dir_ / "persistent").string();
    }
    std::unique_ptr<VirtualScreen> screen_;
    std::filesystem::path dir_;
};
}  // namespace

// On a 1920x1080 desktop, --size 1920x1080 opens a window of exactly that size, with no warning.
TEST_F(WindowRunTest, AnAskedSizeThatFitsTheDesktopOpensAsAsked) {
    std::string shot = (dir_ / "shot.png").string(), log = (dir_ / "log.txt").string();
    std::string cmd = Env() + MIMIC_BINARY + " --size 1920x1080 --frames 20 --screenshot " + shot + Data() + " >" + log + " 2>&1";
    const int status = WEXITSTATUS(std::system(cmd.c_str()));
    if (status != 0) {
        std::ifstream in(log);
        FAIL() << "the game exited " << status << ":\n" << std::string((std::istreambuf_iterator<char>(in)), {});
    }
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(shot, w, h));
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.find("does not fit"), std::string::npos) << text;
}

// Ctrl-C and SIGTERM end a window run as they end a headless one: cleanly, with 128 + the signal,
// and through the normal teardown, so the title's settings panel, open when the signal comes,
// writes the settings. The child holds the signal back until the game takes it, so an early one
// waits rather than kills.
TEST_F(WindowRunTest, AnInterruptedWindowEndsCleanlyWithTheInterruptedExitCode) {
    const std::string script = (dir_ / "settings.json").string();
    std::ofstream(script) << R"({"events": [
      {"frame": 20, "control": "<Keyboard>/downArrow", "value": 1},
      {"frame": 22, "control": "<Keyboard>/downArrow", "value": 0},
      {"frame": 30, "control": "<Keyboard>/enter", "value": 1},
      {"frame": 32, "control": "<Keyboard>/enter", "value": 0}]})";
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const auto persistent = dir_ / ("persistent-" + std::to_string(signal));
        sigset_t both, previous;
        sigemptyset(&both);
        sigaddset(&both, SIGINT);
        sigaddset(&both, SIGTERM);
        ASSERT_EQ(sigprocmask(SIG_BLOCK, &both, &previous), 0);
        const std::string log = (dir_ / ("log-" + std::to_string(signal) + ".txt")).string();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("DISPLAY", screen_->display().c_str(), 1);
            execl(MIMIC_BINARY, MIMIC_BINARY, "--size", "960x540", "--scene", "Start", "--input", script.c_str(),
                  "--data", MIMIC_ASSETS_DIR, "--persistent", persistent.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        kill(child, signal);
        int status = 0;
        pid_t ended = 0;
        for (int i = 0; i < 200 && ended == 0; ++i) {  // 20 s at most: a run that ignores the signal fails
            ended = waitpid(child, &status, WNOHANG);
            if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (ended == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the window ran on after the signal";
        }
        ASSERT_EQ(ended, child);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal) << text;
        EXPECT_TRUE(std::filesystem::exists(persistent / "settings" / "gameSettings.dat"));
    }
}
