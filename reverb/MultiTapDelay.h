#pragma once

#include "core/kit/DelayLine4.h"

/** The early-reflection line of one side: up to five rows of four taps read
    from one line, each tap with its own delay and gain. Every tap of every
    lane is summed into one value, returned in all four lanes.

    The engine writes the tap rows directly when it selects a room or moves
    the spread.
*/
struct MultiTapDelay : DelayLine4
{
    static constexpr int maxTapRows = 5;

    Float4 process (const Float4& input) noexcept
    {
        Float4 sum = zero();

        for (int row = 0; row < tapRows; ++row)
        {
            setDelay (tapDelays[row]);
            sum += tapGains[row] * readInterpolated();
        }

        write (input);
        advanceWrite();
        return hsum4 (sum);
    }

    Float4 tapDelays[maxTapRows];
    Float4 tapGains[maxTapRows];
    int tapRows = 0;
};
