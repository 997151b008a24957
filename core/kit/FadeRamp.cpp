#include "core/kit/FadeRamp.h"

#include <cmath>
#include <cstdio>
#include <new>

FadeRamp::~FadeRamp() = default;

void FadeRamp::reserve (int entries) noexcept
{
    if (entries <= capacity)
        return;

    table.reset();
    table.reset (new (std::nothrow) float[(size_t) entries]);
    capacity = table != nullptr ? entries : 0;
    values = table.get();
}

void FadeRamp::setLength (int entries) noexcept
{
    if (entries > capacity)
    {
        std::fputs ("Warning! Ramp length over maximum.\n", stdout);
        entries = capacity;
    }

    length = entries;
    clampPosition();
    values = table.get();

    if (table == nullptr || entries <= 0)
        return;

    for (int i = 0; i < entries; ++i)
    {
        const float shape = std::pow ((float) i / (float) entries, power);
        table[(size_t) i] = std::sin ((float) ((double) shape * 1.5707963267948966));
    }
}

void FadeRamp::shareTableOf (const FadeRamp& source) noexcept
{
    // No storage of its own: a later reserve gives it its own table again.
    table.reset();
    capacity = 0;
    length = source.length;
    values = source.values;
    clampPosition();
}

void FadeRamp::clampPosition() noexcept
{
    // A shorter ramp must not leave the read position on entries it no
    // longer fills.
    if (position >= length)
        position = length > 0 ? length - 1 : 0;
}
