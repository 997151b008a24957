#pragma once

#include "core/kit/DelayLine4.h"

/** The pre-delay: two read taps on one line. A new delay goes into the tap
    that is not active and fades in over fadeLength samples while the old
    one fades out, so a delay change never clicks. With a delay of 0 and no
    fade running the input passes straight through.

    The engine starts crossfades by writing the fields directly.
*/
struct CrossfadeDelay : DelayLine4
{
    static constexpr int fadeLength = 4096;

    Float4 process (const Float4& input) noexcept
    {
        if (fadeRemaining > 0)
        {
            --fadeRemaining;
            const Float4 fadingOut = splat ((float) fadeRemaining) * fadeStep;
            tapGains[1 - activeTap] = fadingOut;
            tapGains[activeTap] = one() - fadingOut;
        }
        else if (zeroDelay)
        {
            const Float4 output = tapGains[1] * input + tapGains[0] * input;
            write (input);
            advanceWrite();
            return output;
        }

        Float4 output = readTap (0, input);
        output += readTap (1, input);
        write (input);
        advanceWrite();
        return output;
    }

    /** Flips the active tap and fades the given delay in from silence. */
    void startCrossfade (const Float4& newDelay) noexcept
    {
        zeroDelay = isZero4 (newDelay);
        activeTap = 1 - activeTap;
        tapDelays[activeTap] = newDelay;
        tapGains[activeTap] = zero();
        fadeRemaining = fadeLength;
    }

    Float4 tapDelays[2];
    Float4 tapGains[2];
    int activeTap = 0;
    int fadeRemaining = 0;
    Float4 fadeStep = splat (1.0f / (float) fadeLength);
    bool zeroDelay = false;

private:
    /** One tap, scaled by its gain. The line is read before this sample's
        input is written, so a delay under one sample would land on the
        frame at the write index, the oldest in the line; there the input
        itself is the newer interpolation point. */
    Float4 readTap (int tap, const Float4& input) noexcept
    {
        const bool uniform = buffer != nullptr && isUniform (tapDelays[tap]);

        if (uniform)
            setUniformDelay (lane0 (tapDelays[tap]));
        else
            setDelay (tapDelays[tap]);

        const Float4 previousInput = previousRead;
        Float4 value = uniform ? readUniform() : readInterpolated();
        selectIfLess (value, delay, one(), oneMinusFraction * input + fraction * previousInput);
        return tapGains[tap] * value;
    }

    /** readInterpolated after setUniformDelay: one frame, read whole. */
    Float4 readUniform() noexcept
    {
        const Float4 current = buffer[(int) lane0 (readPosition)];
        const Float4 result = oneMinusFraction * current + fraction * previousRead;
        previousRead = current;
        return result;
    }

    static bool isUniform (const Float4& v) noexcept
    {
        return _mm_movemask_ps (_mm_cmpeq_ps (v.v, broadcastLane0 (v).v)) == 0xf;
    }

    /** setDelay for a delay that is the same in every lane: every lane then
        reads the same frame, so whole frames are read in place of the
        lane-by-lane gathers. Leaves the line as setDelay would. */
    void setUniformDelay (float samples) noexcept
    {
        float d = 0.0f < samples ? samples : 0.0f;
        const float length = (float) size;

        if (length + 1.0f <= d)
            d = length;

        delay = splat (d);

        const int whole = (int) d;
        int read = writeIndex - whole;

        if (read < 0)
            read += size;

        int previous = read - 1;

        if (previous < 0)
            previous += size;

        readPosition = splat ((float) read);
        previousRead = buffer[previous];
        fraction = splat (d - (float) whole);
        oneMinusFraction = one() - fraction;
    }
};
