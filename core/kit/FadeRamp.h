#pragma once

#include <memory>

/** A precomputed fade-in: entry i of a ramp of n entries is
    sin ((i / n)^power * pi / 2), rising slowly from 0 toward 1. Stepping it
    is one table read; an exhausted ramp holds its last entry.

    Ramps of the same length are the same table, so a ramp can read another
    ramp's table instead of filling its own (shareTableOf): many voices then
    hold one copy. The shared table must outlive every ramp that reads it,
    and stays read-only while they read it.
*/
struct FadeRamp
{
    FadeRamp() noexcept = default;
    ~FadeRamp();

    /** Makes room for at least `entries` values; never shrinks. Storage that
        cannot be had leaves the ramp without a table. */
    void reserve (int entries) noexcept;

    /** Sets the length and fills the table. A length over the capacity is
        reported on standard output and clamped to it. */
    void setLength (int entries) noexcept;

    /** Reads the table of source, which has been given its length, from now
        on: this ramp takes source's length and keeps its own position. */
    void shareTableOf (const FadeRamp& source) noexcept;

    void restart() noexcept { position = 0; }

    /** The entry at `position`, then one step; 0 while there is no table. */
    float next() noexcept
    {
        if (values == nullptr || length <= 0)
            return 0.0f;

        const float value = values[(size_t) position];

        if (position < length - 1)
            ++position;

        return value;
    }

    /** next(), steps times, for a ramp whose values are not needed. */
    void skip (int steps) noexcept
    {
        if (values == nullptr || length <= 0 || position >= length - 1)
            return;

        position = steps < length - 1 - position ? position + steps : length - 1;
    }

    float power = 2.0f;
    int length = 10;
    int capacity = 10;
    std::unique_ptr<float[]> table;
    int position = 0;

    /** The table read: this ramp's own, another's, or none. */
    const float* values = nullptr;

private:
    void clampPosition() noexcept;
};
