#include "editor/FramePacer.h"

#include "core/plugin/HostIdleCalls.h"

#include <gtest/gtest.h>

namespace
{
constexpr double tick = 16.0;

// Every window shares the record of the host's idle calls, in this test
// program too: the clock only moves on, and each test starts well after
// whatever rest the last one left.
double fakeNow = 0.0;
double fakeClock() { return fakeNow; }

class FramePacerTest : public ::testing::Test
{
protected:
    FramePacerTest() { fakeNow += 100000.0; }

    /** One tick of pacer that works for milliseconds when it may; true when it worked. */
    static bool tickWorking (FramePacer& pacer, double milliseconds)
    {
        if (! pacer.beginTick())
            return false;
        fakeNow += milliseconds;
        pacer.endTick();
        return true;
    }

    FramePacer window { tick, fakeClock };
    FramePacer otherWindow { tick, fakeClock };
};
} // namespace

TEST_F (FramePacerTest, OutsideTheHostsIdleCallsEveryTickWorks)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (tickWorking (window, 100.0)) << i;
}

TEST_F (FramePacerTest, EachWindowWorksOnceInAnIdleCall)
{
    {
        const HostIdleCalls::Scope idleCall;
        EXPECT_TRUE (tickWorking (window, 5.0));
        EXPECT_FALSE (tickWorking (window, 5.0));
        EXPECT_TRUE (tickWorking (otherWindow, 5.0));
        EXPECT_FALSE (tickWorking (otherWindow, 5.0));
    }

    // Ticks that fit leave the next idle call to the windows at once.
    const HostIdleCalls::Scope nextIdleCall;
    EXPECT_TRUE (tickWorking (window, 5.0));
    EXPECT_TRUE (tickWorking (otherWindow, 5.0));
}

TEST_F (FramePacerTest, WorkLongerThanATickIsFollowedByAsLongARest)
{
    const struct
    {
        double firstWindow, secondWindow;   // their work in one idle call
        double restAfter;                   // none while it fits a tick
    } cases[] = {
        { 10.0, 0.0, 0.0 },
        { 16.0, 0.0, 0.0 },
        { 30.0, 0.0, 30.0 },
        { 10.0, 10.0, 20.0 },   // two windows that each fit, but not together
        { 200.0, 200.0, 400.0 },
    };

    for (const auto& c : cases)
    {
        fakeNow += 100000.0;
        {
            const HostIdleCalls::Scope idleCall;
            EXPECT_TRUE (tickWorking (window, c.firstWindow));
            if (c.secondWindow > 0.0)
            {
                EXPECT_TRUE (tickWorking (otherWindow, c.secondWindow));
            }
        }

        if (c.restAfter > 0.0)
        {
            fakeNow += c.restAfter - 1.0;
            const HostIdleCalls::Scope tooSoon;
            EXPECT_FALSE (tickWorking (window, 1.0)) << c.firstWindow << " + " << c.secondWindow;
            EXPECT_FALSE (tickWorking (otherWindow, 1.0)) << c.firstWindow << " + " << c.secondWindow;
            fakeNow += 1.0;
        }

        const HostIdleCalls::Scope afterTheRest;
        EXPECT_TRUE (tickWorking (window, 1.0)) << c.firstWindow << " + " << c.secondWindow;
        EXPECT_TRUE (tickWorking (otherWindow, 1.0)) << c.firstWindow << " + " << c.secondWindow;
    }
}
