#include "editor/FramePacer.h"

#include "core/plugin/HostIdleCalls.h"

#include <juce_core/juce_core.h>

namespace
{
/** What every window's ticks did in the host's latest idle call that had
    any, and how long they must rest after it. */
struct IdleCallWork
{
    uint32_t idleCall = 0;
    double workMilliseconds = 0.0;
    double workEnded = 0.0;
    double restUntil = 0.0;
};

IdleCallWork& sharedWork()
{
    // Message thread only, like the windows that share it.
    static IdleCallWork work;
    return work;
}

double highResolutionMilliseconds()
{
    return juce::Time::getMillisecondCounterHiRes();
}

/** The first tick in a new idle call closes the account of the last one. */
void startCounting (IdleCallWork& work, uint32_t idleCall, double tickMilliseconds)
{
    if (work.idleCall == idleCall)
        return;

    if (work.workMilliseconds > tickMilliseconds)
        work.restUntil = work.workEnded + work.workMilliseconds;

    work.idleCall = idleCall;
    work.workMilliseconds = 0.0;
}
} // namespace

FramePacer::FramePacer (double tick, Clock c)
    : tickMilliseconds (tick), clock (c != nullptr ? c : highResolutionMilliseconds)
{
}

bool FramePacer::beginTick()
{
    runningIdleCall = HostIdleCalls::current();
    tickStarted = clock();

    if (runningIdleCall == 0)
        return true;

    if (runningIdleCall == lastIdleCall)
        return false;

    auto& work = sharedWork();
    startCounting (work, runningIdleCall, tickMilliseconds);

    if (tickStarted < work.restUntil)
        return false;

    lastIdleCall = runningIdleCall;
    return true;
}

void FramePacer::endTick()
{
    auto& work = sharedWork();
    if (runningIdleCall == 0 || work.idleCall != runningIdleCall)
        return;

    work.workEnded = clock();
    work.workMilliseconds += work.workEnded - tickStarted;
}
