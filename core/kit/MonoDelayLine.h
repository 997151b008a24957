#pragma once

#include <memory>

/** One delay line of single floats with a fractional delay read by linear
    interpolation: the arithmetic of one lane of DelayLine4, bit for bit, for
    a signal that would carry the same value in all four lanes. It takes a
    quarter of the memory, and several lines can be stepped together as the
    lanes of one Float4 (their fields are public for that).

    A step is readInterpolated, write, advance. A line without a buffer
    (never sized, or its allocation failed) reads 0 and ignores writes.
*/
struct MonoDelayLine
{
    /** Gives the line `frames` cleared frames; the same length only clears.
        The held delay is clamped to the new length less one. A length below
        1, or a failed allocation, leaves the line empty. Allocates: never
        on the audio thread. */
    void setSize (int frames) noexcept;

    /** Zeroes the frames and positions and applies the held delay again. */
    void clear() noexcept;

    /** As DelayLine4::setDelay for one lane: NaN and negative delays become
        0, a delay of 0 reads the oldest frame, and a delay whose whole part
        passes the length is held at the length. */
    void setDelay (float samples) noexcept;

    float readInterpolated() noexcept
    {
        if (buffer == nullptr)
            return 0.0f;

        const float current = buffer[readIndex];
        const float result = oneMinusFraction * current + fraction * previousRead;
        previousRead = current;
        return result;
    }

    void write (float value) noexcept
    {
        if (buffer != nullptr)
            buffer[writeIndex] = value;
    }

    void advance() noexcept
    {
        if (++readIndex >= size)
            readIndex = 0;

        if (++writeIndex >= size)
            writeIndex = 0;
    }

    bool hasBuffer() const noexcept { return buffer != nullptr; }

    std::unique_ptr<float[]> storage;
    float* buffer = nullptr;
    int size = 0;
    int writeIndex = 0;
    int readIndex = 0;
    float previousRead = 0.0f;
    float delay = 0.0f;
    float fraction = 0.0f;
    float oneMinusFraction = 1.0f;
};
