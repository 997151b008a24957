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
        write (loopInput (feedback, damped, input));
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
            state = lowpassStep (stateGain, stateCoef, state, newer * current + older * previous);
            previous = current;

            const Float4 wave = SineTableLfo::valueAt (table, phase, tableSize);
            phase = SineTableLfo::advancePhase (phase, phaseStep, tableSize);
            const Float4 output = tapAt (frames, position, sweep * wave, length);

            // write and advance.
            frames[writing] = loopInput (loopGain, state, splat (input[t]));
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

        return tapAt (buffer, readPosition, depth * lfo.next(), sizeSplat);
    }

    /** The line read offset samples behind the loop's read position, by
        linear interpolation. */
    static Float4 tapAt (const Float4* frames, const Float4& readAt, const Float4& offset, const Float4& length) noexcept
    {
        const Float4 whole = truncate4 (offset);
        const Float4 offsetFraction = offset - whole;

        // Wrapped both ways, so even a negative depth stays inside the line.
        Float4 position = readAt - whole;
        wrapBelowZero (position, length);
        wrapAtLimit (position, length);
        Float4 older = position - one();
        wrapBelowZero (older, length);

        return (one() - offsetFraction) * gather4 (frames, position) + offsetFraction * gather4 (frames, older);
    }

    /** What the loop writes back: the damped read scaled by the feedback
        gain, and the input unscaled. */
    static Float4 loopInput (const Float4& gain, const Float4& damped, const Float4& input) noexcept
    {
        return gain * damped + input;
    }
};
