#pragma once

#include "reverb/DampedCombLine.h"
#include "reverb/SineTableLfo.h"

/** A damped comb whose loop runs at its fixed delay while its output tap is
    swept by a sine LFO, depth samples further back at the LFO's peak. The
    input enters the loop unscaled. */
struct ModulatedCombLine : DampedCombLine
{
    Float4 process (const Float4& input) noexcept
    {
        const Float4 damped = lowpass (readInterpolated());
        const Float4 output = readModulatedTap();
        write (feedback * damped + input);
        advance();
        return output;
    }

    /** count samples of process: sums[t] += process (splat (input[t])) * gain * signs. */
    void processBlock (const float* input, Float4* sums, const Float4& gain, const Float4& signs, int count) noexcept
    {
        for (int t = 0; t < count; ++t)
            sums[t] += process (splat (input[t])) * gain * signs;
    }

    SineTableLfo lfo;
    Float4 depth;

private:
    Float4 readModulatedTap() noexcept
    {
        if (buffer == nullptr)
            return zero();

        const Float4 offset = depth * lfo.next();
        const Float4 whole = truncate4 (offset);
        const Float4 offsetFraction = offset - whole;

        // Wrapped both ways, so even a negative depth stays inside the line.
        Float4 position = readPosition - whole;
        wrapBelowZero (position, sizeSplat);
        wrapAtLimit (position, sizeSplat);
        Float4 older = position - one();
        wrapBelowZero (older, sizeSplat);

        return (one() - offsetFraction) * gather4 (buffer, position) + offsetFraction * gather4 (buffer, older);
    }
};
