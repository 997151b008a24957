/*
 * Turns moves and button changes into XTEST events and syncs the display after each; buttons act
 * where the pointer already is, so call moveTo before press.
 */
#include "XTestPointer.h"
#include "X11Display.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace vsthost
{

XTestPointer::XTestPointer (X11Display& d) : display (d) {}

bool XTestPointer::isAvailable() const { return display.hasXTest(); }

bool XTestPointer::moveTo (unsigned long window, int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;

    // XTEST motion is given in screen coordinates, so the window's point is translated first.
    if (XTranslateCoordinates (display.get(), (Window) window, (Window) display.getRootWindow(),
                               x, y, &rootX, &rootY, &child) == 0)
        return false;

    // The last argument is a delay; CurrentTime is 0, so the event goes out at once.
    XTestFakeMotionEvent (display.get(), display.getScreen(), rootX, rootY, CurrentTime);
    display.sync();
    return true;
}

void XTestPointer::press (int button)
{
    XTestFakeButtonEvent (display.get(), (unsigned) button, True, CurrentTime);
    display.sync();
}

void XTestPointer::release (int button)
{
    XTestFakeButtonEvent (display.get(), (unsigned) button, False, CurrentTime);
    display.sync();
}

} // namespace vsthost
