#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the editor asks of the X display the framework has opened. */
namespace X11Display
{
    /** True when the display offers GLX. Without it (a remote session, a
        server started without the extension) attaching an OpenGL context
        would crash inside the framework, so the window draws in software. */
    bool offersOpenGL();

    /** True when a GL context on this display could reach a graphics
        driver: the server offers direct rendering (DRI2 or DRI3) or a
        vendor's own GL extension. Without either, Mesa draws GL on the CPU. */
    bool offersDirectRendering();

    /** The name GL_RENDERER gives for the display's first renderer, asked
        of Mesa's GLX without making a context; empty where GLX cannot say
        (another vendor's GL, no GLX). The first call loads the GL driver,
        which a context would load anyway; later calls are cheap. */
    juce::String getOpenGLRendererName();

    /** Wakes the framework's event loop when Xlib already holds events for
        it. An OpenGL render thread's Xlib calls can read the window's events
        off the connection into Xlib's queue, and the framework only looks at
        that queue when the connection becomes readable: a harmless message
        to the window's own peer makes it readable again, so the mouse keeps
        working with any host. */
    void wakeIfEventsQueued (juce::Component& window);

    /** Draws what the window has waiting to be repainted now, instead of at
        the framework's next display-refresh timer, whose ticks drift against
        the window's own and against the host's idle calls. Nothing while
        the server has not yet shown the window's previous picture, nor for a
        window drawn by OpenGL, which repaints itself. */
    void paintPendingRepaintsNow (juce::Component& window);
}
