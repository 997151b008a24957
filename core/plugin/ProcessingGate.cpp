#include "core/plugin/ProcessingGate.h"

#include <chrono>
#include <thread>

void ProcessingGate::open() noexcept
{
    isOpen.store (true);
}

void ProcessingGate::close() noexcept
{
    isOpen.store (false);

    // A block takes a few milliseconds at most: yield at first, then sleep a
    // little so that a long one does not cost the host's thread a core.
    for (int round = 0; blocksRunning.load() != 0; ++round)
    {
        if (round < 64)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for (std::chrono::microseconds (100));
    }
}

ProcessingGate::Block::Block (ProcessingGate& g) noexcept
    : gate (g)
{
    gate.blocksRunning.fetch_add (1);
    admitted = gate.isOpen.load();
}

ProcessingGate::Block::~Block()
{
    gate.blocksRunning.fetch_sub (1);
}
