#pragma once

#include "core/kit/Float4.h"

#include <memory>

/** The early-reflection line of one side: up to five rows of four taps read
    from one line that carries one signal, each tap with its own delay and
    gain. Every tap is summed into one value, returned in all four lanes.

    Each tap reads exactly what the lane of a DelayLine4 of the same size at
    that delay reads: the frames `whole` and `whole + 1` samples ago (a whole
    part of 0, or of the full length, reads the oldest frame instead),
    interpolated by the delay's fraction. The line keeps its history in time
    order, so a block of outputs is read with whole vectors of consecutive
    samples per tap, four outputs at a time, summed in the same order as one
    output at a time.

    The engine writes the tap rows directly when it selects a room or moves
    the spread; the taps' read offsets follow the delays by themselves.
*/
struct MultiTapDelay
{
    static constexpr int maxTapRows = 5;

    /** Samples appended after the history before it is moved back to the
        start: the longest block processBlock takes in one call. */
    static constexpr int maxBlock = 1024;

    /** A history of `frames` cleared samples, like a DelayLine4 of that
        size; the same length only clears. A length below 1, or a failed
        allocation, leaves the line empty: it reads 0 and ignores input. */
    void setSize (int frames) noexcept;

    /** Zeroes the history. */
    void clear() noexcept;

    /** One sample: the tap sum for this sample, then input is written. */
    Float4 process (float input) noexcept;

    /** count (at most maxBlock) samples: output[i] is what process
        (input[i]) would return, lane 0, for each i in turn. The gains must
        not change during the block. */
    void processBlock (const float* input, float* output, int count) noexcept;

    Float4 tapDelays[maxTapRows];
    Float4 tapGains[maxTapRows];
    int tapRows = 0;

    int size = 0;
    float* buffer = nullptr;

private:
    /** Ages, in samples before the next input, of the two frames each tap
        interpolates, and its interpolation weights. */
    struct TapRow
    {
        int newerAge[4], olderAge[4];
        Float4 newerWeight, olderWeight;
    };

    void updateTaps() noexcept;

    /** Every tap's read for the sample whose input goes to now, summed
        (lane 0 + lane 1) + (lane 2 + lane 3) into all four lanes. */
    Float4 tapSum (const float* now) const noexcept;
    const float* newest() const noexcept { return buffer + size + appended; }
    void append (float input) noexcept;

    std::unique_ptr<float[]> storage;
    int appended = 0;

    TapRow taps[maxTapRows];
    Float4 tapsMadeFor[maxTapRows];
    int tapsMadeForRows = -1;
};
