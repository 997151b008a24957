/*
 * Designs the coefficients that process filters with. The value setters only start ramps; each
 * updateCoefficients call moves the ramps the current design uses on by one step and designs from
 * the result. Where no ramp may be running, setting designedType to noDesignedType makes the next
 * process call design anyway.
 */
#include "reverb/SmoothedBiquad.h"

namespace
{
/** No type: makes the next process design from the requested type. */
constexpr int noDesignedType = -1;

bool usesGainAndQ (int type) noexcept
{
    return type == lowShelfEq || type == peakEq || type == highShelfEq;
}
} // namespace

SmoothedBiquad::SmoothedBiquad() noexcept
{
    // Designs the default peak. The different designedType set next makes the first process design
    // again, which picks up a sampleRate assigned in between.
    updateCoefficients();
    designedType = lowPassEq;
    Biquad4::reset();
}

void SmoothedBiquad::setFrequency (float hz) noexcept { frequency.start (splat (hz)); }
void SmoothedBiquad::setQ (float newQ) noexcept { q.start (splat (newQ)); }
// Converted before the glide starts, so the ramp is linear in gain, not in decibels.
void SmoothedBiquad::setGainDb (float decibels) noexcept { gain.start (decibelsToGain4 (splat (decibels))); }

void SmoothedBiquad::setType (int newType) noexcept
{
    type = newType;
    updateCoefficients();
}

void SmoothedBiquad::setBypassed (bool shouldBeBypassed) noexcept
{
    bypassed = shouldBeBypassed;

    if (bypassed)
    {
        // Fade from the gain the filter is heading for to a flat peak.
        fade.current = gain.target;
        // Set before start, which divides the distance by steps.
        fade.steps = 256;
        fade.start (one());
        return;
    }

    fade = Ramp { 1.0f };
    designedType = noDesignedType;
}

bool SmoothedBiquad::isGlideRunning() const noexcept
{
    // The gain ramp is left out because the bypass design does not advance it; it waits and
    // resumes when bypass ends.
    if (bypassed)
        return fade.isGliding() || q.isGliding() || frequency.isGliding();

    if (type == highPassEq || type == lowPassEq)
        return frequency.isGliding();

    if (usesGainAndQ (type))
        return gain.isGliding() || q.isGliding() || frequency.isGliding();

    return false;
}

void SmoothedBiquad::updateCoefficients() noexcept
{
    if (bypassed)
    {
        const Float4 fadeGain = fade.advance();
        const Float4 fadeQ = q.advance();
        const Float4 fadeFrequency = frequency.advance();
        setCoefficients (makePeak (sampleRate, fadeFrequency, fadeQ, fadeGain));
        return;
    }

    if (type == highPassEq || type == lowPassEq)
    {
        const Float4 f = frequency.advance();
        designed = type == highPassEq ? makeHighPass (sampleRate, f) : makeLowPass (sampleRate, f);
    }
    else if (usesGainAndQ (type))
    {
        const Float4 g = gain.advance();
        const Float4 qValue = q.advance();
        const Float4 f = frequency.advance();

        if (type == lowShelfEq)
            designed = makeLowShelf (sampleRate, f, qValue, g);
        else if (type == peakEq)
            designed = makePeak (sampleRate, f, qValue, g);
        else
            designed = makeHighShelf (sampleRate, f, qValue, g);
    }

    // An unknown type designs nothing above, so the last unbypassed design is set again.
    setCoefficients (designed);
}

void SmoothedBiquad::reset() noexcept
{
    Biquad4::reset();
    frequency.snapToTarget();
    q.snapToTarget();
    gain.snapToTarget();
    fade.snapToTarget();
    // With every ramp ended nothing else would trigger a design at the target values.
    designedType = noDesignedType;
}
