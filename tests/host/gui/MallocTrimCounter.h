#pragma once

// The test program defines malloc_trim itself and exports it, so that a call
// from any library loaded into it, the plug-in included, comes here first; each
// call is counted and then passed on to the C library's own.

namespace MallocTrimCounter
{
    /** Calls since the program started or since the last reset(). */
    int calls();

    void reset();
}
