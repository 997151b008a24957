// The test host's watchdog: a step that overruns its limit is reported once,
// with its name; one that ends in time is not.

#include "Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

TEST (Watchdog, ReportsOnlyTheStepThatOverrunsItsLimit)
{
    std::mutex lock;
    std::vector<std::string> hung;
    std::atomic<int> reports { 0 };

    vsthost::Watchdog watchdog ([&] (const std::string& step, std::chrono::milliseconds)
    {
        std::lock_guard<std::mutex> guard (lock);
        hung.push_back (step);
        ++reports;
    });

    {
        const auto quick = watchdog.watch ("a quick step", std::chrono::milliseconds (60000));
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    {
        const auto slow = watchdog.watch ("a slow step", std::chrono::milliseconds (20));
        while (reports == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));

        // Still running well past its limit: reported once only.
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }

    std::lock_guard<std::mutex> guard (lock);
    ASSERT_EQ (hung.size(), 1u);
    EXPECT_EQ (hung[0], "a slow step");
}

TEST (Watchdog, ByDefaultAHangEndsTheProcessWithItsStepNamed)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_DEATH (vsthost::Watchdog::abortOnHang ("a frozen call", std::chrono::milliseconds (5)),
                  "vsthost: hang: a frozen call did not finish within 5 ms");
}
