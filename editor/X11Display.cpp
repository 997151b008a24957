// Queries the X connection JUCE has opened for its GL abilities and handles one window's pending
// paints and queued events. Each public function fetches the display or window system afresh and
// returns false, an empty string or without acting when there is none. The macro must come before
// the first JUCE include, as it makes the module header expose the Xlib declarations used here.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "editor/X11Display.h"

#include <GL/glx.h>
#include <GL/glxext.h>

#include <cstring>

namespace X11Display
{

namespace
{
::Display* getFrameworkDisplay()
{
    // Asking for the instance without creating it keeps a mere query from starting the window
    // system.
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

// Callers hold the X lock. Xlib insists on the three output arguments, though only the result
// matters here.
bool hasExtension (::Display* display, const char* name)
{
    int opcode = 0, firstEvent = 0, firstError = 0;
    return juce::X11Symbols::getInstance()->xQueryExtension (display, name, &opcode, &firstEvent, &firstError) != 0;
}

juce::String queryRendererName (::Display* display)
{
    using QueryString = PFNGLXQUERYRENDERERSTRINGMESAPROC;
    const auto query = (QueryString) glXGetProcAddressARB ((const GLubyte*) "glXQueryRendererStringMESA");
    if (query == nullptr)
        return {};

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    const auto screen = juce::X11Symbols::getInstance()->xDefaultScreen (display);

    // The extension list is what loads the driver; without it the renderer
    // is not known yet.
    const char* extensions = glXQueryExtensionsString (display, screen);
    // A non-null function pointer is no proof of support, since GLX may return an address for a
    // name it doesn't implement; the extension string decides.
    if (extensions == nullptr || std::strstr (extensions, "GLX_MESA_query_renderer") == nullptr)
        return {};

    const char* name = query (display, screen, 0, GLX_RENDERER_DEVICE_ID_MESA);
    return name != nullptr ? juce::String (name) : juce::String();
}
} // namespace

bool offersOpenGL()
{
    auto* display = getFrameworkDisplay();
    if (display == nullptr)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    return hasExtension (display, "GLX");
}

bool offersDirectRendering()
{
    auto* display = getFrameworkDisplay();
    if (display == nullptr)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    return hasExtension (display, "DRI3") || hasExtension (display, "DRI2") || hasExtension (display, "NV-GLX");
}

juce::String getOpenGLRendererName()
{
    auto* display = getFrameworkDisplay();
    // The order matters: GLX is called only once the server is known to offer it.
    return display != nullptr && offersOpenGL() ? queryRendererName (display) : juce::String();
}

void paintPendingRepaintsNow (juce::Component& window)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* peer = window.getPeer();
    if (windowSystem == nullptr || peer == nullptr)
        return;

    // Takes in the server's word that earlier pictures are on screen, as
    // the framework does before it paints.
    windowSystem->processPendingPaintsForWindow ((::Window) peer->getNativeHandle());
    peer->performAnyPendingRepaintsNow();
}

void wakeIfEventsQueued (juce::Component& window)
{
    auto* display = getFrameworkDisplay();
    auto* peer = window.getPeer();
    if (display == nullptr || peer == nullptr)
        return;

    auto* x11 = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock xLock;

    // QueuedAlready counts just what Xlib has already read, without touching the connection.
    if (x11->xEventsQueued (display, QueuedAlready) <= 0)
        return;

    // Interning asks the server and waits for its answer, so the atom is kept after the first
    // call.
    static const Atom wakeAtom = x11->xInternAtom (display, "LULLWICK_WAKE", False);

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = (::Window) peer->getNativeHandle();
    event.xclient.message_type = wakeAtom;
    event.xclient.format = 32;

    // With an empty event mask the server delivers the message to the client that created the
    // window, which is this connection's own.
    x11->xSendEvent (display, event.xclient.window, False, NoEventMask, &event);
    // Sending only fills Xlib's output buffer; unflushed, the message might not leave and nothing
    // would wake.
    x11->xFlush (display);
}

} // namespace X11Display
