/*
 * Turns a corner frequency and a decay time into loop coefficients, lane by lane, and runs the
 * combs over a block of mono input. The block loop works on local copies of the line position and
 * filter state and stores them back at the end, so the next call carries on from there.
 */
#include "reverb/DampedCombLine.h"

#include <algorithm>

namespace
{
constexpr float twoPi = 3.14159265358979f * 2.0f;
}

void DampedCombLine::setDampingFrequency (const Float4& hz) noexcept
{
    const Float4 w = splat (twoPi) * hz / truncate4 (sampleRate);
    // Solves the one-pole for half power at w. At a quarter of the sample rate b is 2, so c is
    // about -0.268 and the gain 0.732; a gain of 1 + c keeps the level at 0 Hz at one.
    const Float4 b = splat (2.0f) - cos4 (w);
    const Float4 c = sqrt4 (b * b - one()) - b;
    lowpassCoef = c;
    lowpassGain = one() + c;
}

void DampedCombLine::setDecayTime (const Float4& seconds) noexcept
{
    static constexpr float exponentLimit = 88.37626f;

    // Equals -3 ln 10 times the passes per decay time inverted: a 0.1 s delay with a 1 s decay
    // gives -0.69, a gain of 0.501, and ten passes reach 0.001, or -60 dB.
    Float4 x = delay / sampleRate * splat (-3000.0f) / (seconds * 1000.0f) * log4 (splat (10.0f));
    // A decay of 0 with a positive delay gives minus infinity, which is held at the limit before
    // exp4.
    selectIfLess (x, x, splat (-exponentLimit), splat (-exponentLimit));
    selectIfGreaterEqual (x, x, splat (exponentLimit), splat (exponentLimit));
    feedback = exp4 (x);
}

void DampedCombLine::processBlock (const float* input, Float4* sums, const Float4& gain, const Float4& signs, int count) noexcept
{
    if (buffer == nullptr)
    {
        for (int t = 0; t < count; ++t)
            sums[t] += process (splat (input[t])) * gain * signs;

        return;
    }

    Float4 state = lowpassState, previous = previousRead;
    const Float4 stateGain = lowpassGain, stateCoef = lowpassCoef, loopGain = feedback;
    const Float4 newer = oneMinusFraction, older = fraction;
    Float4* const frames = buffer;

    // Each lane's read position: whole frames, exact in floating point.
    alignas (16) float positions[4];
    _mm_store_ps (positions, readPosition.v);
    int reading[4] = { (int) positions[0], (int) positions[1], (int) positions[2], (int) positions[3] };
    int writing = writeIndex;

    for (int t = 0; t < count;)
    {
        // A run in which no position wraps.
        int run = std::min (count - t, size - writing);

        // With 1000 frames, writing at 990 and 64 samples to do, the first run is at most 10; the
        // nearest end among all five positions decides.
        for (int k = 0; k < 4; ++k)
            run = std::min (run, size - reading[k]);

        const Float4* lane0Frames = frames + reading[0];
        const Float4* lane1Frames = frames + reading[1];
        const Float4* lane2Frames = frames + reading[2];
        const Float4* lane3Frames = frames + reading[3];
        Float4* written = frames + writing;

        for (int j = 0; j < run; ++j)
        {
            // Must be read before written[j] is stored, since a lane may read the very frame being
            // overwritten, or one written a sample earlier.
            const Float4 current = _mm_setr_ps (lane0Frames[j].v[0], lane1Frames[j].v[1],
                                                lane2Frames[j].v[2], lane3Frames[j].v[3]);
            const Float4 delayed = newer * current + older * previous;
            previous = current;

            state = lowpassStep (stateGain, stateCoef, state, delayed);
            written[j] = loopInput (loopGain, state, splat (input[t + j]));
            sums[t + j] += state * gain * signs;
        }

        for (int k = 0; k < 4; ++k)
            reading[k] = reading[k] + run < size ? reading[k] + run : 0;

        writing = writing + run < size ? writing + run : 0;
        t += run;
    }

    lowpassState = state;
    previousRead = previous;
    readPosition = make ((float) reading[0], (float) reading[1], (float) reading[2], (float) reading[3]);
    writeIndex = writing;
}
