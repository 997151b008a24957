#pragma once

/** Hands the pages of memory that the process has freed back to the system.

    The C library keeps what a thread frees in that thread's own allocation
    arena. The window's threads, and under a software OpenGL rasteriser the
    driver's drawing threads (one per core, made anew with every context),
    free many megabytes into arenas that the host's later allocations may
    never reach, so a host that opens and closes the window, or loads and
    unloads the plug-in, grows by that much each time although nothing is
    held. Called when a window has gone and when the library unloads; it
    takes each arena's lock in turn and never runs on the audio thread. */
void returnFreedMemoryToTheSystem();
