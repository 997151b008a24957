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

    Float4 next() noexcept
    {
        const Float4 value = valueAt (table, phase, tableSize);
        phase = advancePhase (phase, increment, tableSize);
        return value;
    }

    /** The table interpolated at phase: next's value, for a caller that
        keeps the phase in a local. */
    static Float4 valueAt (const Float4* table, const Float4& phase, const Float4& tableSize) noexcept
    {
        Float4 index = truncate4 (phase);
        selectIfNegative (index, index, zero());
        const Float4 fraction = phase - index;

        Float4 nextIndex = index + one();
        wrapAtLimit (nextIndex, tableSize);

        return (one() - fraction) * gather4 (table, index) + fraction * gather4 (table, nextIndex);
    }

    /** The phase one sample on. The rate offsets can make an increment
        negative, so the phase wraps at both ends. */
    static Float4 advancePhase (const Float4& phase, const Float4& increment, const Float4& tableSize) noexcept
    {
        Float4 moved = phase + increment;
        wrapAtLimit (moved, tableSize);
        wrapBelowZero (moved, tableSize);
        return moved;
    }

    /** The process's table; null when its allocation failed. */
    const Float4* table = nullptr;
    Float4 phase;
    Float4 increment;
    Float4 tableSize = splat ((float) tableLength);
};
