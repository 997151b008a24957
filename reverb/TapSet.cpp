/*
 * Owns the four parallel arrays of one table, which are allocated and freed together, so a set has
 * either all of them or none.
 */
#include "reverb/TapSet.h"

#include <initializer_list>

TapSet::~TapSet()
{
    release();
}

bool TapSet::allocate (uint64_t numRows) noexcept
{
    release();

    for (auto* array : { &delays, &gains, &coefs, &spreadDb })
    {
        *array = allocateFloat4 ((size_t) numRows);

        if (*array == nullptr)
        {
            // Arrays not reached yet are still null, which release skips.
            release();
            return false;
        }
    }

    rows = numRows;
    scale = one();
    return true;
}

void TapSet::release() noexcept
{
    for (auto* array : { &delays, &gains, &coefs, &spreadDb })
    {
        if (*array != nullptr)
            releaseAligned (*array);

        *array = nullptr;
    }

    rows = 0;
}
