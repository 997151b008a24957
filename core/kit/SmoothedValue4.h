#pragma once

#include "core/kit/Float4.h"

/** A linear ramp of one value toward a target over a fixed number of steps,
    handed out as a float or as a four-lane splat. Once a ramp has run its
    steps the exact target is returned, whatever rounding the steps left in
    `current`; the next ramp starts from `current`.
*/
struct SmoothedValue4
{
    explicit SmoothedValue4 (float initial) noexcept
        : current (initial), target (initial), targetSplat (splat (initial))
    {
    }

    /** Applies to the next ramp; a running ramp keeps its step and countdown. */
    void setRampLength (int steps) noexcept { rampLength = steps; }

    /** Starts a ramp toward value unless it is already the target (a NaN
        always counts as new). With a ramp length of 0 or less there is no
        ramp: the value is taken at once, and later ramps start from it. */
    void setTarget (float value) noexcept
    {
        if (value == target)
            return;

        target = value;
        targetSplat = splat (value);

        if (rampLength <= 0)
        {
            snapToTarget();
            step = 0.0f;
            return;
        }

        countdown = rampLength;
        step = (value - current) / (float) rampLength;
    }

    float getNextValue() noexcept
    {
        if (countdown <= 0)
            return target;

        --countdown;
        current += step;
        return current;
    }

    Float4 getNextValue4() noexcept
    {
        if (countdown <= 0)
            return targetSplat;

        --countdown;
        current += step;
        return splat (current);
    }

    void snapToTarget() noexcept
    {
        current = target;
        countdown = 0;
    }

    bool isSmoothing() const noexcept { return countdown > 0; }

    float current;
    float target;
    Float4 targetSplat;
    float step = 0.0f;
    int countdown = 0;
    int rampLength = 256;
};
