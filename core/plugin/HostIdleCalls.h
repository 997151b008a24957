#pragma once

#include <cstdint>

/** The host's idle calls (effEditIdle), in which a Linux host lets the
    plug-in's windows run their timers and paint.

    The entry's guards number each idle call while it runs. A window that has
    already done its tick's work in the idle call that is running can then
    leave the rest to the next one: the framework's event loop dispatches
    until nothing is pending, so a tick that costs more than its period
    would otherwise be due again before the loop ends, and the idle call
    would never return. Host's GUI thread only. */
class HostIdleCalls
{
public:
    /** The number of the idle call running now; 0 outside one, as for a
        window that no host idles (the framework's own message thread, the
        tests). */
    static uint32_t current();

    /** Numbers one idle call for as long as it lives; made by the guards
        around the call they pass on. An idle call that the host makes from
        inside another (a host that idles its plug-ins while it answers one
        of their calls) has a number of its own, and the outer call's number
        is back when it ends. */
    class Scope
    {
    public:
        Scope();
        ~Scope();

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        uint32_t outerCall = 0;
    };
};
