#include "reverb/SineTableLfo.h"

#include <cmath>

SineTableLfo::SineTableLfo() noexcept
    : table (allocateFloat4 (tableLength))
{
    if (table == nullptr)
        return;

    constexpr float step = 1.0f / (float) tableLength;
    constexpr float twoPi = 6.2831855f;

    for (int i = 0; i < tableLength; ++i)
        table[i] = splat (0.5f + 0.5f * std::sin (((float) i * step) * twoPi));
}

SineTableLfo::~SineTableLfo()
{
    if (table != nullptr)
        releaseAligned (table);
}
