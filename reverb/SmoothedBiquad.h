#pragma once

#include "core/kit/Biquad4.h"

/** The design a SmoothedBiquad uses while it is not bypassed. */
enum EqFilterType : int
{
    highPassEq = 0,
    lowShelfEq = 1,
    peakEq = 2,
    highShelfEq = 3,
    lowPassEq = 4
};

/** An equaliser of selectable type whose frequency, Q and gain glide to new
    values over 256 coefficient updates. Bypassing fades the filter into a
    flat peak rather than switching it off, so neither clicks. Coefficients
    are computed only while a glide the design uses runs, or after a type,
    bypass or reset change. */
struct SmoothedBiquad : Biquad4
{
    /** One linear glide of a value held in all four lanes. */
    struct Ramp
    {
        explicit Ramp (float value) noexcept : current (splat (value)), target (splat (value)) {}

        void start (const Float4& value) noexcept
        {
            target = value;
            countdown = steps;
            step = (value - current) / splat ((float) steps);
        }

        /** The value for the next coefficient update. */
        Float4 advance() noexcept
        {
            if (countdown <= 0)
                return target;

            --countdown;
            current += step;
            return current;
        }

        void snapToTarget() noexcept
        {
            current = target;
            countdown = 0;
        }

        bool isGliding() const noexcept { return countdown > 0; }

        Float4 current;
        Float4 target;
        Float4 step;
        int countdown = 0;
        int steps = 256;
    };

    SmoothedBiquad() noexcept;

    void setFrequency (float hz) noexcept;
    void setQ (float q) noexcept;
    void setGainDb (float decibels) noexcept;
    void setType (int newType) noexcept;
    void setBypassed (bool shouldBeBypassed) noexcept;

    Float4 process (const Float4& input) noexcept
    {
        if (type != designedType || isGlideRunning())
        {
            designedType = type;
            updateCoefficients();
        }

        return processSample (input);
    }

    /** Advances the glides the current design uses and designs. */
    void updateCoefficients() noexcept;

    /** Clears the filter's memory and ends every glide at its target. */
    void reset() noexcept;

    Coefficients designed;
    Float4 sampleRate = splat (44100.0f);
    Ramp frequency { 1000.0f };
    Ramp q { 0.1f };
    Ramp gain { 1.0f };
    Ramp fade { 1.0f };
    int type = peakEq;
    int designedType = lowPassEq;
    bool bypassed = false;

private:
    bool isGlideRunning() const noexcept;
};
