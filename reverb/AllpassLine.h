#pragma once

#include "core/kit/DelayLine4.h"

/** Four Schroeder allpasses in one line, one gain per lane. The engine
    chains lanes into cascades by feeding a lane the previous step's output
    of its neighbour, which lastOutput keeps. */
struct AllpassLine
{
    Float4 process (const Float4& input) noexcept
    {
        const Float4 delayed = line.readInterpolated();
        const Float4 written = delayed * coefficients + input;
        line.write (written);
        lastOutput = delayed - coefficients * written;
        line.advance();
        return lastOutput;
    }

    void clear() noexcept
    {
        line.clear();
        lastOutput = zero();
    }

    DelayLine4 line;
    Float4 coefficients;
    Float4 lastOutput;
};
