#pragma once

#include <cstdint>

/** Decides which of a window's timer ticks do their work, so that the host's
    idle call always returns, whatever a frame costs and however many
    windows are open.

    A Linux host lets the windows run in its idle calls, and the framework's
    event loop runs there until nothing is pending: a round of ticks that
    takes longer than the timer's period is due again before the loop ends.
    So in one idle call each window does its tick's work once; its further
    ticks there do nothing, and their frames are dropped, never caught up.
    And when all the windows' work in one idle call took longer than a tick
    (a slow machine, a larger zoom, many windows), the host gets as long
    again to itself: no window works before that much time has passed since
    the work ended. Work that fits within a tick changes nothing.

    A tick outside any idle call (a window that no host idles, as in the
    framework's own event loop) always works. Message thread only; every
    window shares the record of the idle calls. */
class FramePacer
{
public:
    /** Milliseconds since some fixed time, as the ticks are timed. */
    using Clock = double (*)();

    /** clock defaults to the framework's high-resolution millisecond counter. */
    explicit FramePacer (double tickMilliseconds, Clock clock = nullptr);

    /** True when the tick that begins now is to do its work; false drops
        its frame. */
    bool beginTick();

    /** Ends a tick that did its work. */
    void endTick();

private:
    const double tickMilliseconds;
    const Clock clock;
    uint32_t lastIdleCall = 0;
    uint32_t runningIdleCall = 0;
    double tickStarted = 0.0;
};
