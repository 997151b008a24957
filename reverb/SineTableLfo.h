#pragma once

#include "core/kit/Float4.h"

/** Four sine LFOs read from one table by linear interpolation, each lane at
    its own phase and rate. The output runs from 0 to 1.

    The table is the same for every LFO, so the process holds one, made on
    first use (thread-safe) and read-only from then on. */
struct SineTableLfo
{
    static constexpr int tableLength = 65536;

    SineTableLfo() noexcept;

    SineTableLfo (const SineTableLfo&) = delete;
    SineTableLfo& operator= (const SineTableLfo&) = delete;

    Float4 next() noexcept { return step (table, phase, increment, tableSize); }

    /** One value of next, for a caller that keeps the phase in a local:
        interpolates the table at phase, then moves phase on. */
    static Float4 step (const Float4* table, Float4& phase, const Float4& increment, const Float4& tableSize) noexcept
    {
        Float4 index = truncate4 (phase);
        selectIfNegative (index, index, zero());
        const Float4 fraction = phase - index;

        Float4 nextIndex = index + one();
        wrapAtLimit (nextIndex, tableSize);

        const Float4 value = (one() - fraction) * gather4 (table, index) + fraction * gather4 (table, nextIndex);

        // The rate offsets can make an increment negative, so the phase
        // wraps at both ends.
        phase += increment;
        wrapAtLimit (phase, tableSize);
        wrapBelowZero (phase, tableSize);
        return value;
    }

    /** The process's table; null when its allocation failed. */
    const Float4* table = nullptr;
    Float4 phase;
    Float4 increment;
    Float4 tableSize = splat ((float) tableLength);
};
