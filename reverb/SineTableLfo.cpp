#include "reverb/SineTableLfo.h"

#include <cmath>

namespace
{
/** The raised sine, one period, in all four lanes of every entry. */
struct SineTable
{
    SineTable() noexcept
        : values (allocateFloat4 (SineTableLfo::tableLength))
    {
        if (values == nullptr)
            return;

        constexpr float step = 1.0f / (float) SineTableLfo::tableLength;
        constexpr float twoPi = 6.2831855f;

        for (int i = 0; i < SineTableLfo::tableLength; ++i)
            values[i] = splat (0.5f + 0.5f * std::sin (((float) i * step) * twoPi));
    }

    ~SineTable() { releaseAligned (values); }

    SineTable (const SineTable&) = delete;
    SineTable& operator= (const SineTable&) = delete;

    Float4* values;
};

const Float4* sharedSineTable() noexcept
{
    // Made once, by whichever thread gets here first; the others wait for it.
    static const SineTable table;
    return table.values;
}
} // namespace

SineTableLfo::SineTableLfo() noexcept
    : table (sharedSineTable())
{
}
