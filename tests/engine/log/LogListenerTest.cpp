// Listeners and threads: a line being logged on one thread while another removes a listener
// (a LogCapture ending in a test, the error logger shutting down) must not reach the removed
// listener, whose owner may already be gone.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/log/Log.h"

namespace {

struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
};

} // namespace

TEST(LogListeners, AListenerRemovedWhileAnotherThreadLogsIsNeverCalledAfterwards) {
    engine::Log::SetEcho(false);
    Gate gate;
    // The first listener holds the logging thread inside its call, after the line has been
    // handed to every listener registered at the time.
    int blocker = engine::Log::AddListener([&](engine::LogLevel, const std::string& message, const std::string&) {
        if (message != "held line")
            return;
        std::unique_lock lock(gate.mutex);
        gate.entered = true;
        gate.changed.notify_all();
        gate.changed.wait(lock, [&] { return gate.released; });
    });
    std::atomic<bool> removed{false};
    std::atomic<int> callsAfterRemoval{0};
    int watched = engine::Log::AddListener([&](engine::LogLevel, const std::string&, const std::string&) {
        if (removed.load())
            callsAfterRemoval.fetch_add(1);
    });

    std::thread logger([] { engine::Log::Info("held line"); });
    {
        std::unique_lock lock(gate.mutex);
        gate.changed.wait(lock, [&] { return gate.entered; });
    }
    engine::Log::RemoveListener(watched);
    removed = true;
    {
        std::lock_guard lock(gate.mutex);
        gate.released = true;
    }
    gate.changed.notify_all();
    logger.join();
    engine::Log::RemoveListener(blocker);
    engine::Log::SetEcho(true);
    EXPECT_EQ(callsAfterRemoval.load(), 0);
}

TEST(LogListeners, CapturesComeAndGoWhileOtherThreadsLog) {
    engine::Log::SetEcho(false);
    std::atomic<bool> stop{false};
    std::vector<std::thread> loggers;
    for (int t = 0; t < 3; ++t)
        loggers.emplace_back([&] {
            while (!stop.load())
                engine::Log::Warning("background line");
        });
    size_t seen = 0;
    for (int i = 0; i < 2000; ++i) {
        engine::LogCapture capture;
        engine::Log::Info("own line");
        seen += capture.Contains("own line") ? 1 : 0;
    }
    stop = true;
    for (auto& t : loggers)
        t.join();
    engine::Log::SetEcho(true);
    EXPECT_EQ(seen, 2000u);
}

TEST(LogListeners, AListenerMayLogAndRemoveItselfFromItsOwnCall) {
    engine::Log::SetEcho(false);
    int id = 0;
    int calls = 0;
    id = engine::Log::AddListener([&](engine::LogLevel, const std::string& message, const std::string&) {
        ++calls;
        if (message == "first") {
            engine::Log::Info("nested");
            engine::Log::RemoveListener(id);
        }
    });
    engine::Log::Info("first");
    engine::Log::Info("after");
    engine::Log::SetEcho(true);
    EXPECT_EQ(calls, 2) << "the line and the nested line, nothing after removal";
}
