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

    /** count samples of process, with the state kept in registers:
        sums[t] += process (splat (input[t])) * gain * signs. */
    void processBlock (const float* input, Float4* sums, const Float4& gain, const Float4& signs, int count) noexcept
    {
        if (buffer == nullptr || lfo.table == nullptr)
        {
            for (int t = 0; t < count; ++t)
                sums[t] += process (splat (input[t])) * gain * signs;

            return;
        }

        Float4 state = lowpassState, previous = previousRead, position = readPosition, phase = lfo.phase;
        const Float4 stateGain = lowpassGain, stateCoef = lowpassCoef, loopGain = feedback;
        const Float4 newer = oneMinusFraction, older = fraction, length = sizeSplat, sweep = depth;
        const Float4 phaseStep = lfo.increment, tableSize = lfo.tableSize;
        const Float4* const table = lfo.table;
        Float4* const frames = buffer;
        int writing = writeIndex;

        for (int t = 0; t < count; ++t)
        {
            // readInterpolated and the loop's low-pass.
            const Float4 current = gather4 (frames, position);
            state = stateGain * (newer * current + older * previous) - stateCoef * state;
            previous = current;

            // SineTableLfo::next.
            Float4 index = truncate4 (phase);
            selectIfNegative (index, index, zero());
            const Float4 phaseFraction = phase - index;
            Float4 nextIndex = index + one();
            wrapAtLimit (nextIndex, tableSize);
            const Float4 wave = (one() - phaseFraction) * gather4 (table, index) + phaseFraction * gather4 (table, nextIndex);
            phase += phaseStep;
            wrapAtLimit (phase, tableSize);
            wrapBelowZero (phase, tableSize);

            // readModulatedTap.
            const Float4 offset = sweep * wave;
            const Float4 whole = truncate4 (offset);
            const Float4 offsetFraction = offset - whole;
            Float4 tap = position - whole;
            wrapBelowZero (tap, length);
            wrapAtLimit (tap, length);
            Float4 olderTap = tap - one();
            wrapBelowZero (olderTap, length);
            const Float4 output = (one() - offsetFraction) * gather4 (frames, tap) + offsetFraction * gather4 (frames, olderTap);

            // write and advance.
            frames[writing] = loopGain * state + splat (input[t]);
            position += one();
            wrapAtLimit (position, length);

            if (++writing >= size)
                writing = 0;

            sums[t] += output * gain * signs;
        }

        lowpassState = state;
        previousRead = previous;
        readPosition = position;
        lfo.phase = phase;
        writeIndex = writing;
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
