#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the editor asks of the X display the framework has opened. */
namespace X11Display
{
    /** True when the display offers GLX. Without it (a remote session, a
        server started without the extension) attaching an OpenGL context
        would crash inside the framework, so the window draws in software. */
    bool offersOpenGL();

    /** Wakes the framework's event loop when Xlib already holds events for
        it. An OpenGL render thread's Xlib calls can read the window's events
        off the connection into Xlib's queue, and the framework only looks at
        that queue when the connection becomes readable: a harmless message
        to the window's own peer makes it readable again, so the mouse keeps
        working with any host. */
    void wakeIfEventsQueued (juce::Component& window);
}
