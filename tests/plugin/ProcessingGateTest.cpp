/*
 * Checks the gate between processing blocks and whoever closes it: a block asks for permission
 * when it is constructed, and closing must not return while a permitted block is alive.
 */
#include "core/plugin/ProcessingGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST (ProcessingGate, BlocksPassOnlyWhileTheGateIsOpen)
{
    ProcessingGate gate;
    EXPECT_FALSE (ProcessingGate::Block (gate).mayProcess()) << "before the first open";

    gate.open();
    EXPECT_TRUE (ProcessingGate::Block (gate).mayProcess());

    gate.close();
    EXPECT_FALSE (ProcessingGate::Block (gate).mayProcess());

    gate.open();
    EXPECT_TRUE (ProcessingGate::Block (gate).mayProcess());
}

TEST (ProcessingGate, ClosingWaitsForTheBlockThatIsRunning)
{
    ProcessingGate gate;
    gate.open();

    std::atomic<bool> running { false }, finished { false };
    std::thread audio ([&]
    {
        const ProcessingGate::Block block (gate);
        ASSERT_TRUE (block.mayProcess());
        // Set only once the block exists, so the main thread cannot close the gate before there is
        // a block to wait for.
        running.store (true);
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        // Stored before the block's destructor runs, so a close() that waits for that destructor
        // must find it true.
        finished.store (true);
    });

    while (! running.load())
        std::this_thread::yield();

    gate.close();
    EXPECT_TRUE (finished.load()) << "close() returned while the block still ran";
    EXPECT_FALSE (ProcessingGate::Block (gate).mayProcess());
    audio.join();
}
