#pragma once

#include "core/kit/Float4.h"

/** Four independent delay lines in one circular buffer of Float4 frames:
    lane k of every frame belongs to line k, and every lane has its own delay
    with a fractional part read by linear interpolation.

    A step at a fixed delay is readInterpolated, write, advance. A line read
    at several delays per step calls setDelay and readInterpolated for each,
    then write and advanceWrite.

    The fields are public: the reverb's line types build on them directly.
    A line without a buffer (never sized, or its allocation failed) reads 0
    and ignores writes.
*/
struct DelayLine4
{
    DelayLine4() noexcept = default;
    ~DelayLine4();

    DelayLine4 (const DelayLine4&) = delete;
    DelayLine4& operator= (const DelayLine4&) = delete;

    /** Gives the line `frames` cleared frames; the same length only clears.
        The held delay is clamped to the new length less one. A length below
        1, or a failed allocation, leaves the line empty. */
    void setSize (int frames) noexcept;

    /** Zeroes the frames and positions and applies the held delay again. */
    void clear() noexcept;

    /** Sets the four delays in samples. NaN and negative lanes become 0;
        a delay of 0 reads the oldest frame, a whole line length ago. A
        delay's integer part may equal the length but not exceed it, so a
        longer delay is held at the length and every read stays inside. */
    void setDelay (const Float4& samples) noexcept
    {
        Float4 d = zero();
        selectIfLess (d, zero(), samples, samples);

        if (buffer == nullptr)
        {
            delay = d;
            return;
        }

        selectIfLessEqual (d, sizeSplat + 1.0f, d, sizeSplat);
        delay = d;

        const Float4 whole = truncate4 (d);
        readPosition = splat ((float) writeIndex) - whole;
        wrapBelowZero (readPosition, sizeSplat);

        Float4 previous = readPosition - 1.0f;
        wrapBelowZero (previous, sizeSplat);
        previousRead = gather4 (buffer, previous);

        fraction = d - whole;
        oneMinusFraction = one() - fraction;
    }

    /** The delayed value of every lane. Only one frame is read: the second
        interpolation point is the frame read on the previous step. */
    Float4 readInterpolated() noexcept
    {
        if (buffer == nullptr)
            return zero();

        const Float4 current = gather4 (buffer, readPosition);
        const Float4 result = oneMinusFraction * current + fraction * previousRead;
        previousRead = current;
        return result;
    }

    void write (const Float4& value) noexcept
    {
        if (buffer != nullptr)
            buffer[writeIndex] = value;
    }

    void advance() noexcept
    {
        readPosition += one();
        wrapAtLimit (readPosition, sizeSplat);
        advanceWrite();
    }

    /** Moves only the write index, for lines whose delay is set before every read. */
    void advanceWrite() noexcept
    {
        if (++writeIndex >= size)
            writeIndex = 0;
    }

    Float4* buffer = nullptr;
    int size = 0;
    Float4 sizeSplat;
    int writeIndex = 0;
    Float4 readPosition;
    Float4 previousRead;
    Float4 delay;
    Float4 feedback;
    Float4 fraction;
    Float4 oneMinusFraction;

private:
    void releaseBuffer() noexcept;
    void clearFrames() noexcept;
};
