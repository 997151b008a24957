#pragma once

#include "core/kit/DelayLine4.h"

/** Four recirculating combs in one line, each with a one-pole low-pass in
    its loop and a feedback gain that makes the loop lose 60 dB in the decay
    time. The input is scaled by the feedback gain as well. */
struct DampedCombLine : DelayLine4
{
    /** Sets the loop's low-pass corner; needs sampleRate. */
    void setDampingFrequency (const Float4& hz) noexcept;

    /** Sets the feedback gain for the decay time; needs sampleRate and the
        line's delay, so call it after every delay change. */
    void setDecayTime (const Float4& seconds) noexcept;

    Float4 process (const Float4& input) noexcept
    {
        const Float4 damped = lowpass (readInterpolated());
        write (loopInput (feedback, damped, input));
        advance();
        return damped;
    }

    /** count samples of process, with the state kept in registers: for each
        sample t, sums[t] += process (splat (input[t])) * gain * signs. */
    void processBlock (const float* input, Float4* sums, const Float4& gain, const Float4& signs, int count) noexcept;

    Float4 lowpassState;
    Float4 lowpassCoef;
    Float4 lowpassGain = one();
    Float4 sampleRate;

protected:
    Float4 lowpass (const Float4& x) noexcept
    {
        lowpassState = lowpassStep (lowpassGain, lowpassCoef, lowpassState, x);
        return lowpassState;
    }

    /** The loop's one-pole low-pass: its next state after the line's read x. */
    static Float4 lowpassStep (const Float4& gain, const Float4& coef, const Float4& state, const Float4& x) noexcept
    {
        return gain * x - coef * state;
    }

private:
    /** What the loop writes back: the damped read and the input, both
        scaled by the feedback gain. */
    static Float4 loopInput (const Float4& gain, const Float4& damped, const Float4& input) noexcept
    {
        return gain * damped + gain * input;
    }
};
