#include <gtest/gtest.h>

#include <thread>

#include "engine/core/main_thread.h"
#include "support/world_fixture.h"

using namespace engine;

class MainThreadTest : public testing_support::WorldTest {};

// A call posted from a worker thread runs on the loop's thread at the start of the next frame;
// a failing call is logged and the calls after it still run; a call posted by a running call
// waits for the frame after.
TEST_F(MainThreadTest, WorkerPostRunsOnMainThreadInNextFrame) {
    Frames(1);
    const std::thread::id mainId = std::this_thread::get_id();
    std::thread::id ranOn;
    int ranAtFrame = -1;
    int repostedAtFrame = -1;
    std::thread worker([&] {
        MainThread::Post([] { throw std::runtime_error("boom"); });
        MainThread::Post([&] {
            ranOn = std::this_thread::get_id();
            ranAtFrame = Time::frameCount();
            MainThread::Post([&] { repostedAtFrame = Time::frameCount(); });
        });
    });
    worker.join();
    const int postedAt = Time::frameCount();
    EXPECT_EQ(ranAtFrame, -1);
    LogCapture log;
    Frames(1);
    EXPECT_EQ(ranOn, mainId);
    EXPECT_EQ(ranAtFrame, postedAt + 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Failure in a main-thread call: boom"));
    EXPECT_TRUE(MainThread::IsMainThread());
    // A call posted while the queue drains waits for the next frame.
    EXPECT_EQ(repostedAtFrame, -1);
    Frames(1);
    EXPECT_EQ(repostedAtFrame, postedAt + 2);
    EXPECT_EQ(MainThread::Pending(), 0);
}
