#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "editor/X11Display.h"

namespace X11Display
{

namespace
{
::Display* getFrameworkDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}
} // namespace

bool offersOpenGL()
{
    auto* display = getFrameworkDisplay();
    if (display == nullptr)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    int opcode = 0, firstEvent = 0, firstError = 0;
    return juce::X11Symbols::getInstance()->xQueryExtension (display, "GLX", &opcode, &firstEvent, &firstError) != 0;
}

void wakeIfEventsQueued (juce::Component& window)
{
    auto* display = getFrameworkDisplay();
    auto* peer = window.getPeer();
    if (display == nullptr || peer == nullptr)
        return;

    auto* x11 = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock xLock;

    if (x11->xEventsQueued (display, QueuedAlready) <= 0)
        return;

    static const Atom wakeAtom = x11->xInternAtom (display, "LULLWICK_WAKE", False);

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = (::Window) peer->getNativeHandle();
    event.xclient.message_type = wakeAtom;
    event.xclient.format = 32;

    x11->xSendEvent (display, event.xclient.window, False, NoEventMask, &event);
    x11->xFlush (display);
}

} // namespace X11Display
