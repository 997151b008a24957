#include "core/kit/VibratoLfo.h"

#include <cmath>

namespace
{
    constexpr float twoPi = 6.2831855f;
}

void VibratoLfo::setSampleRate (float rate) noexcept
{
    const float previousFrequency = frequency;
    frequency = -1.0f;
    sampleRate = rate;

    if (previousFrequency != -1.0f)
        setFrequency (previousFrequency);
}

void VibratoLfo::setFrequency (float hz) noexcept
{
    if (hz == frequency)
        return;

    frequency = hz;
    phaseIncrement = hz * twoPi / sampleRate;

    // Before a sample rate is known the quotient is infinite or NaN; a
    // standing oscillator is the only sound reading of that.
    if (! std::isfinite (phaseIncrement))
        phaseIncrement = 0.0f;
}

float VibratoLfo::next() noexcept
{
    const float value = std::cos (phase);
    advance();
    return value;
}

void VibratoLfo::advance() noexcept
{
    phase += phaseIncrement;
    foldPhase();
}

void VibratoLfo::foldPhase() noexcept
{
    if (phase >= twoPi)
    {
        phase -= twoPi;

        // Only an increment of a whole cycle or more gets here; folding it at
        // once keeps the step bounded however large the increment is.
        if (phase >= twoPi)
            phase = std::fmod (phase, twoPi);
    }
}

void VibratoLfo::advance (int steps) noexcept
{
    for (int i = 0; i < steps; ++i)
        advance();
}
