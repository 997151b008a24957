/*
 * Checks the four-lane delay line by feeding it a running count, so that each value read back
 * tells how many steps ago it was written. Reads come before the write of the same step: a delay
 * of 1 returns the previous input, and a delay of 0 returns the frame about to be overwritten, one
 * whole length old. The tests cover interpolation, the limits on delays, resizing, several reads
 * per step and a line without a buffer.
 */
#include "core/kit/DelayLine4.h"
#include "Float4TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    /** A line fed 1, 2, 3, ... one value per step, so that the input of n
        steps ago is recognisable in every read. */
    struct CountingLine
    {
        explicit CountingLine (int frames) { line.setSize (frames); }

        /** One fixed-delay step: read, write the next count, advance. */
        std::array<float, 4> step()
        {
            // The read must come before the write, or a delay of 0 would return the new input
            // instead of the oldest frame.
            const auto read = lanesOf (line.readInterpolated());
            line.write (splat ((float) ++written));
            line.advance();
            return read;
        }

        void run (int steps)
        {
            for (int i = 0; i < steps; ++i)
                step();
        }

        /** The input of `age` steps before the next write, 0 before the first. */
        float inputAgo (int age) const { return written + 1 - age > 0 ? (float) (written + 1 - age) : 0.0f; }

        DelayLine4 line;
        int written = 0;
    };
}

TEST (DelayLine4, FractionalDelaysInterpolateTheInputsAroundThem)
{
    CountingLine counting (16);
    // After 20 steps the next input is 21, so the first reads are 0.75 * 19 + 0.25 * 18 = 18.75 in
    // lane 0 and 0.5 * 5 + 0.5 * 4 = 4.5 in lane 1, whose whole part of 0 means 16 steps.
    counting.line.setDelay (make (2.25f, 0.5f, 5.0f, 7.75f));
    counting.run (20);

    for (int i = 0; i < 10; ++i)
    {
        // Worked out before step(), which raises the count that inputAgo goes by.
        const float expected[] = {
            0.75f * counting.inputAgo (2) + 0.25f * counting.inputAgo (3),
            0.5f * counting.inputAgo (16) + 0.5f * counting.inputAgo (17),
            counting.inputAgo (5),
            0.25f * counting.inputAgo (7) + 0.75f * counting.inputAgo (8),
        };
        const auto read = counting.step();
        for (size_t k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ (read[k], expected[k]) << "lane " << k;
    }
}

TEST (DelayLine4, ZeroDelayReadsTheWholeLineBack)
{
    CountingLine counting (8);
    EXPECT_EQ (counting.step(), (std::array<float, 4> {}));

    // Eleven steps in all have wrapped the eight-frame line, so the twelfth reads 4, the input of
    // eight steps before.
    counting.run (10);
    EXPECT_EQ (counting.step()[0], counting.inputAgo (8));

    counting.line.clear();
    EXPECT_EQ (counting.step(), (std::array<float, 4> {}));
}

TEST (DelayLine4, DelayOfAWholeLengthReadsOldestWithNewestThenSettles)
{
    CountingLine counting (8);
    counting.run (20);
    // The next input is 21. The first read mixes 13 with the newest value 20 and gives 16.5; the
    // second mixes 14 with 13 and gives 13.5.
    counting.line.setDelay (splat (8.5f));

    // First read: the oldest frame with the newest one, captured by setDelay.
    EXPECT_FLOAT_EQ (counting.step()[0], 0.5f * counting.inputAgo (8) + 0.5f * counting.inputAgo (1));

    // From then on, a delay of the length plus the fraction.
    for (int i = 0; i < 10; ++i)
    {
        const float expected = 0.5f * counting.inputAgo (8) + 0.5f * counting.inputAgo (9);
        EXPECT_FLOAT_EQ (counting.step()[0], expected);
    }
}

TEST (DelayLine4, UnusableDelaysStayInsideTheLine)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float quietNaN = std::numeric_limits<float>::quiet_NaN();

    CountingLine counting (8);
    counting.run (5);
    counting.line.setDelay (opaque (make (-3.0f, quietNaN, inf, 1.0e9f)));

    // A negative delay and NaN become 0, while infinity and 1.0e9 become the length. Not every
    // delay over the length is cut, though: 8.75 is kept as it is further down.
    EXPECT_EQ (laneBitsOf (counting.line.delay), laneBitsOf (0.0f, 0.0f, 8.0f, 8.0f));

    for (int i = 0; i < 20; ++i)
    {
        // The position is checked before each read. 8 would already be one past the last frame,
        // and 20 steps take the position round the line more than twice.
        for (float position : lanesOf (counting.line.readPosition))
        {
            ASSERT_GE (position, 0.0f);
            ASSERT_LT (position, 8.0f);
        }
        counting.step();
    }

    counting.line.setDelay (splat (8.75f));
    EXPECT_EQ (lane0 (counting.line.delay), 8.75f);
}

TEST (DelayLine4, ResizingClearsAndKeepsOrClampsTheDelay)
{
    CountingLine counting (32);
    counting.line.setDelay (make (3.5f, 10.0f, 20.25f, 31.0f));
    counting.run (40);

    // Setting the same size again still empties the line and moves the write index back to 0; only
    // the delay is kept.
    counting.line.setSize (32);
    EXPECT_EQ (laneBitsOf (counting.line.delay), laneBitsOf (3.5f, 10.0f, 20.25f, 31.0f));
    EXPECT_EQ (counting.line.writeIndex, 0);
    EXPECT_EQ (counting.step(), (std::array<float, 4> {}));

    counting.line.setSize (16);
    EXPECT_EQ (counting.line.size, 16);
    // Delays that no longer fit become 15, one less than the new length, and lose their fraction.
    // setDelay is different: it clamps to the length itself.
    EXPECT_EQ (laneBitsOf (counting.line.delay), laneBitsOf (3.5f, 10.0f, 15.0f, 15.0f));
    EXPECT_EQ (laneBitsOf (counting.line.fraction), laneBitsOf (0.5f, 0.0f, 0.0f, 0.0f));
}

TEST (DelayLine4, TapsReadAtSeveralDelaysPerStep)
{
    DelayLine4 line;
    line.setSize (16);

    for (int n = 1; n <= 30; ++n)
    {
        // Each setDelay places the read afresh from the write position, so one line can serve
        // several taps. At n = 30 they return 27 and 0.5 * 25 + 0.5 * 24 = 24.5.
        line.setDelay (splat (3.0f));
        const float near = lane0 (line.readInterpolated());
        line.setDelay (splat (5.5f));
        const float far = lane0 (line.readInterpolated());
        line.write (splat ((float) n));
        // Only the write needs to move on, because the next step sets the delay again before it
        // reads.
        line.advanceWrite();

        EXPECT_EQ (near, (float) std::max (n - 3, 0));
        EXPECT_EQ (far, 0.5f * (float) std::max (n - 5, 0) + 0.5f * (float) std::max (n - 6, 0));
    }
}

TEST (DelayLine4, ALineWithoutABufferReadsZeroAndWritesNothing)
{
    DelayLine4 never;
    DelayLine4 zeroLength;
    // Setting the size to 0 must give up the buffer, leaving the line in the same state as one
    // that never had a size.
    zeroLength.setSize (16);
    zeroLength.setSize (0);

    for (DelayLine4* line : { &never, &zeroLength })
    {
        EXPECT_EQ (line->buffer, nullptr);
        line->setDelay (splat (4.0f));
        line->clear();
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_TRUE (isZero4 (line->readInterpolated()));
            line->write (one());
            line->advance();
        }
    }

    // A delay set before the line has a length is kept for it.
    never.setSize (8);
    EXPECT_EQ (lane0 (never.delay), 4.0f);
}
