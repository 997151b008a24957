/*
 * Creates the X11 window an editor is embedded in, and shows, sizes, queries and destroys it over
 * a display it borrows, which must outlive it. Window state is asked of the server each time
 * instead of being cached, so answers follow changes the plug-in makes.
 */
#include "HostWindow.h"
#include "X11Display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <thread>

namespace vsthost
{

HostWindow::HostWindow (X11Display& d, int width, int height, const std::string& title) : display (d)
{
    Display* x = display.get();
    const int screen = display.getScreen();

    // X refuses a window with a zero side, so each side is at least 1.
    window = XCreateSimpleWindow (x, RootWindow (x, screen), 0, 0,
                                  (unsigned) std::max (width, 1), (unsigned) std::max (height, 1), 0,
                                  BlackPixel (x, screen), BlackPixel (x, screen));
    XStoreName (x, (Window) window, title.c_str());
    XSelectInput (x, (Window) window, StructureNotifyMask | SubstructureNotifyMask);
    display.sync();
}

HostWindow::~HostWindow()
{
    // X destroys the windows inside along with it.
    XDestroyWindow (display.get(), (Window) window);
    display.sync();
}

// Mapping takes effect at the server's pace, so the state is polled every 2 ms until the limit.
bool HostWindow::show (std::chrono::milliseconds limit)
{
    XMapRaised (display.get(), (Window) window);
    display.sync();

    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (! isViewable (window))
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;

        handlePendingEvents();
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    return true;
}

void HostWindow::resize (int width, int height)
{
    XResizeWindow (display.get(), (Window) window, (unsigned) std::max (width, 1), (unsigned) std::max (height, 1));
    display.sync();
}

// The position is relative to the window's parent: for the plug-in's window, its offset inside the
// host's. On failure geometry is left as it was.
bool HostWindow::getGeometry (unsigned long someWindow, Geometry& geometry) const
{
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display.get(), (Window) someWindow, &attributes) == 0)
        return false;

    geometry = { attributes.x, attributes.y, attributes.width, attributes.height };
    return true;
}

HostWindow::Geometry HostWindow::getGeometry() const
{
    Geometry geometry;
    getGeometry (window, geometry);
    return geometry;
}

unsigned long HostWindow::getTopChild() const
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display.get(), (Window) window, &root, &parent, &children, &count) == 0)
        return 0;

    // Children come bottom first.
    const unsigned long top = count > 0 ? children[count - 1] : 0;
    if (children != nullptr)
        XFree (children);
    return top;
}

// IsViewable also needs every ancestor mapped, so a mapped child of a hidden window does not
// count.
bool HostWindow::isViewable (unsigned long someWindow) const
{
    XWindowAttributes attributes {};
    return someWindow != 0
        && XGetWindowAttributes (display.get(), (Window) someWindow, &attributes) != 0
        && attributes.map_state == IsViewable;
}

void HostWindow::giveFocusTo (unsigned long someWindow)
{
    // X reports an error for a window that is not viewable, so wait for that first.
    XSetInputFocus (display.get(), (Window) someWindow, RevertToParent, CurrentTime);
    display.sync();
}

void HostWindow::handlePendingEvents()
{
    // The host only watches: the window's size is its own to set, and the
    // plug-in's window draws itself.
    Display* x = display.get();
    // Events are read and dropped so the queue does not grow.
    while (XPending (x) > 0)
    {
        XEvent event;
        XNextEvent (x, &event);
    }
}

} // namespace vsthost
