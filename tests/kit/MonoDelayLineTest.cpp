#include "core/kit/DelayLine4.h"
#include "core/kit/MonoDelayLine.h"
#include "Float4TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

// The single-lane line must be one lane of DelayLine4 to the bit, since the
// voices' comb moved from the one to the other without changing its output.
TEST (MonoDelayLine, ReadsWhatALaneOfTheFourLaneLineReads)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { int frames; float delay; float laterDelay; };

    // Whole and fractional delays, the shortest and the longest the length
    // holds, past it, 0, negative and NaN; a delay changed mid-run.
    for (const auto& c : { Case { 100, 10.25f, 37.5f }, Case { 100, 99.0f, 1.0f }, Case { 100, 99.75f, 100.5f },
                           Case { 100, 250.0f, 0.0f }, Case { 16, 0.0f, 3.0f }, Case { 16, -3.0f, nan },
                           Case { 1, 0.5f, 2.0f }, Case { 8040, 8039.25f, 5.25f } })
    {
        DelayLine4 four;
        MonoDelayLine one;
        four.setSize (c.frames);
        one.setSize (c.frames);
        four.setDelay (splat (c.delay));
        one.setDelay (c.delay);

        std::mt19937 random ((unsigned) c.frames);
        std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);

        for (int step = 0; step < 3 * c.frames + 50; ++step)
        {
            if (step == c.frames + 7)
            {
                four.setDelay (splat (c.laterDelay));
                one.setDelay (c.laterDelay);
            }

            const float read = one.readInterpolated();
            ASSERT_EQ (bitsOf (read), bitsOf (lane0 (four.readInterpolated()))) << c.frames << " " << c.delay << " step " << step;

            const float input = uniform (random) + 0.5f * read;
            four.write (splat (input));
            one.write (input);
            four.advance();
            one.advance();
        }
    }
}

TEST (MonoDelayLine, ResizingClampsTheDelayAndAnEmptyLineReadsZero)
{
    MonoDelayLine line;
    line.setDelay (500.0f);
    EXPECT_EQ (line.readInterpolated(), 0.0f);
    line.write (1.0f);
    line.advance();

    line.setSize (100);
    EXPECT_EQ (line.getDelay(), 99.0f);

    line.setSize (0);
    EXPECT_FALSE (line.hasBuffer());
    EXPECT_EQ (line.readInterpolated(), 0.0f);
}

// A line stepped in runs, as the voices' chain steps four of them side by
// side, must read and write what it does step by step, across its wraps.
TEST (MonoDelayLine, SteppedInRunsReadsWhatItReadsStepByStep)
{
    struct Case { int frames; float delay; int runLength; };

    for (const auto& c : { Case { 100, 10.25f, 128 }, Case { 100, 99.5f, 7 }, Case { 37, 0.0f, 128 }, Case { 1, 0.75f, 3 } })
    {
        MonoDelayLine stepped, inRuns;

        for (auto* line : { &stepped, &inRuns })
        {
            line->setSize (c.frames);
            line->setDelay (c.delay);
        }

        std::mt19937 random ((unsigned) c.frames);
        std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);

        for (int step = 0; step < 5 * c.frames + 50;)
        {
            const auto run = inRuns.getRun();
            const int steps = std::min (run.steps, c.runLength);
            ASSERT_GE (steps, 1);
            float previous = run.previousRead;

            for (int j = 0; j < steps; ++j, ++step)
            {
                const float read = run.newer * run.read[j] + run.older * previous;
                previous = run.read[j];
                ASSERT_EQ (bitsOf (read), bitsOf (stepped.readInterpolated())) << c.frames << " step " << step;

                const float input = uniform (random) + 0.5f * read;
                run.write[j] = input;
                stepped.write (input);
                stepped.advance();
            }

            inRuns.endRun (steps, previous);
        }
    }
}
