#pragma once

// The host's top-level window, into which a plug-in puts its editor.

#include <chrono>
#include <string>

namespace vsthost
{

class X11Display;

class HostWindow
{
public:
    struct Geometry
    {
        int x = 0, y = 0, width = 0, height = 0;
    };

    /** Creates the window, not yet shown; title names it to a window manager. */
    HostWindow (X11Display& display, int width, int height, const std::string& title);
    ~HostWindow();

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    unsigned long getId() const { return window; }

    /** Maps the window and waits, up to limit, until it is viewable. */
    bool show (std::chrono::milliseconds limit);

    void resize (int width, int height);

    /** Position within its parent and size; false when the window is gone. */
    bool getGeometry (unsigned long someWindow, Geometry& geometry) const;
    Geometry getGeometry() const;

    /** The topmost window inside this one (the plug-in's, once it put one
        in); 0 when there is none. */
    unsigned long getTopChild() const;

    bool isViewable (unsigned long someWindow) const;

    /** Keyboard focus to a viewable window: the framework shows tooltips
        only while its window has focus, as with a foreground process. */
    void giveFocusTo (unsigned long someWindow);

    /** Handles what the server sent about this window. */
    void handlePendingEvents();

private:
    X11Display& display;
    unsigned long window = 0;
};

} // namespace vsthost
