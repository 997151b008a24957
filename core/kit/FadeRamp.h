#pragma once

#include <memory>

/** A precomputed fade-in: entry i of a ramp of n entries is
    sin ((i / n)^power * pi / 2), rising slowly from 0 toward 1. Stepping it
    is one table read; an exhausted ramp holds its last entry.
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

    void restart() noexcept { position = 0; }

    /** The entry at `position`, then one step; 0 while there is no table. */
    float next() noexcept
    {
        if (table == nullptr || length <= 0)
            return 0.0f;

        const float value = table[(size_t) position];

        if (position < length - 1)
            ++position;

        return value;
    }

    float power = 2.0f;
    int length = 10;
    int capacity = 10;
    std::unique_ptr<float[]> table;
    int position = 0;
};
