#pragma once

#include <memory>

/** One delay line of single floats with a fractional delay read by linear
    interpolation: the arithmetic of one lane of DelayLine4, bit for bit, for
    a signal that would carry the same value in all four lanes. It takes a
    quarter of the memory.

    A step is readInterpolated, write, advance. A line without a buffer
    (never sized, or its allocation failed) reads 0 and ignores writes.

    Several lines can be stepped side by side, as the lanes of one Float4,
    in runs: getRun gives the frames the next steps read and write, up to
    the first wrap, and the weights of the interpolation; endRun moves the
    positions on and keeps the last frame read, as the run's steps would.
*/
class MonoDelayLine
{
public:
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
    int getSize() const noexcept { return size; }
    float getDelay() const noexcept { return delay; }

    /** Where the next steps of a line with a buffer read and write, and how
        many steps they can take before a position wraps; a read is
        newer * frame + older * the frame read one step before. */
    struct Run
    {
        const float* read;
        float* write;
        int steps;
        float newer, older, previousRead;
    };

    Run getRun() const noexcept
    {
        const int untilWrap = size - (readIndex > writeIndex ? readIndex : writeIndex);
        return { buffer + readIndex, buffer + writeIndex, untilWrap, oneMinusFraction, fraction, previousRead };
    }

    /** After steps of a run (at most its steps), lastRead being the frame
        its last step read. */
    void endRun (int steps, float lastRead) noexcept
    {
        readIndex = readIndex + steps < size ? readIndex + steps : 0;
        writeIndex = writeIndex + steps < size ? writeIndex + steps : 0;
        previousRead = lastRead;
    }

private:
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
