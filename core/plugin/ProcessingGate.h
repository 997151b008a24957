#pragma once

#include <atomic>

/** Lets audio blocks through only while the host has the effect resumed, and
    lets the host's suspend wait for a block that is already running.

    The framework's wrapper frees its channel list when the host suspends the
    effect; a block that a host's audio thread still sends after that, or
    that is running when the suspend arrives on another thread, would write
    through it. The audio thread never waits here: a block counts itself in
    and reads whether the gate is open, with no lock; close() shuts the gate
    and then waits until every block counted in has left. */
class ProcessingGate
{
public:
    /** Lets blocks through from now on. */
    void open() noexcept;

    /** Shuts the gate and returns once no block that got through is still
        running. Never on the audio thread. */
    void close() noexcept;

    /** One block's pass, for as long as it lives. */
    class Block
    {
    public:
        explicit Block (ProcessingGate& gate) noexcept;
        ~Block();

        /** True when the block may reach the wrapper; false while the gate is
            shut, and then the block must write nothing but silence. */
        bool mayProcess() const noexcept { return admitted; }

        Block (const Block&) = delete;
        Block& operator= (const Block&) = delete;

    private:
        ProcessingGate& gate;
        bool admitted = false;
    };

private:
    // Both sides use sequentially consistent order: a block raises the count
    // before it reads the gate, close() shuts the gate before it reads the
    // count, so one of them always sees the other.
    std::atomic<bool> isOpen { false };
    std::atomic<int> blocksRunning { 0 };
};
