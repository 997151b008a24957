#pragma once

/** Hands the pages of memory that the process has freed back to the system.

    The C library keeps what a thread frees in that thread's own allocation
    arena. Under a software OpenGL rasteriser the driver's drawing threads
    (one per core, made anew with every context) free many megabytes into
    arenas that the host's later allocations may never reach, so a host that
    opens and closes a window drawn through OpenGL grows by that much each
    time although nothing is held. Called once such a window has gone, never
    as the library unloads: the heap is the host's, and handing its freed
    pages back behind its back has turned a host's own harmless read of
    memory it had freed into a crash at its exit. Takes each arena's lock in
    turn and never runs on the audio thread. */
void returnFreedMemoryToTheSystem();
