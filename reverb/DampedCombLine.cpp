#include "reverb/DampedCombLine.h"

namespace
{
constexpr float twoPi = 3.14159265358979f * 2.0f;
}

void DampedCombLine::setDampingFrequency (const Float4& hz) noexcept
{
    const Float4 w = splat (twoPi) * hz / truncate4 (sampleRate);
    const Float4 b = splat (2.0f) - cos4 (w);
    const Float4 c = sqrt4 (b * b - one()) - b;
    lowpassCoef = c;
    lowpassGain = one() + c;
}

void DampedCombLine::setDecayTime (const Float4& seconds) noexcept
{
    static constexpr float exponentLimit = 88.37626f;

    Float4 x = delay / sampleRate * splat (-3000.0f) / (seconds * 1000.0f) * log4 (splat (10.0f));
    selectIfLess (x, x, splat (-exponentLimit), splat (-exponentLimit));
    selectIfGreaterEqual (x, x, splat (exponentLimit), splat (exponentLimit));
    feedback = exp4 (x);
}
