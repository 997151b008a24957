/*
 * Opens X connections, copies window rectangles into RGB images and keeps a record of X errors.
 * The error count and recent texts are shared by the whole process, because Xlib has one error
 * handler for all connections. open() prepares threading and that handler before it connects, so
 * failing requests on the new connection are recorded instead of ending the process.
 */
#include "X11Display.h"
#include "RgbImage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>

namespace vsthost
{
namespace
{
constexpr size_t recentErrorsKept = 32;

std::atomic<int> errorCount { 0 };
std::mutex recentErrorsLock;
std::deque<std::string> recentErrors;

int recordError (Display* display, XErrorEvent* event)
{
    char text[256] {};
    XGetErrorText (display, event->error_code, text, (int) sizeof (text));

    char line[400] {};
    std::snprintf (line, sizeof (line), "%s (request %d.%d, resource 0x%lx)", text,
                   (int) event->request_code, (int) event->minor_code, (unsigned long) event->resourceid);

    // Counts every error, while the list below keeps only the latest 32 texts.
    ++errorCount;
    std::lock_guard<std::mutex> guard (recentErrorsLock);
    recentErrors.emplace_back (line);
    if (recentErrors.size() > recentErrorsKept)
        recentErrors.pop_front();
    return 0;
}

// Position of a colour mask's lowest bit and its width, for visuals of any depth.
struct Channel
{
    int shift = 0, bits = 0;

    explicit Channel (unsigned long mask)
    {
        // An empty mask has no lowest set bit, so the first loop below would never end.
        if (mask == 0)
            return;
        // For example, mask 0xf800 gives shift 11 and bits 5.
        while ((mask & 1) == 0) { mask >>= 1; ++shift; }
        while ((mask & 1) != 0) { mask >>= 1; ++bits; }
    }

    uint8_t read (unsigned long pixel) const
    {
        if (bits == 0)
            return 0;
        const unsigned long value = (pixel >> shift) & ((1ul << bits) - 1);
        // Scales to 0..255. Wide channels lose their low bits, so 1023 of 10 bits becomes 255;
        // narrow ones are stretched, so 16 of 5 bits becomes 16 * 255 / 31 = 131.
        return (uint8_t) (bits >= 8 ? value >> (bits - 8) : value * 255 / ((1ul << bits) - 1));
    }
};
} // namespace

void X11Display::installErrorHandler()
{
    static std::once_flag installed;
    std::call_once (installed, [] { XSetErrorHandler (&recordError); });
}

int X11Display::getErrorCount() { return errorCount.load(); }

std::vector<std::string> X11Display::getRecentErrors()
{
    std::lock_guard<std::mutex> guard (recentErrorsLock);
    return { recentErrors.begin(), recentErrors.end() };
}

std::unique_ptr<X11Display> X11Display::open (std::string& error)
{
    // The plug-in draws from threads of its own on its own connection.
    static std::once_flag threadsInitialised;
    // XInitThreads has to run before other Xlib calls, hence its place ahead of the handler and
    // the connection.
    std::call_once (threadsInitialised, [] { XInitThreads(); });
    installErrorHandler();

    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        // With a null argument this returns the name XOpenDisplay tried, for the message.
        const char* name = XDisplayName (nullptr);
        error = std::string ("cannot open the X display \"") + (name != nullptr ? name : "") + "\"";
        return nullptr;
    }

    std::unique_ptr<X11Display> result (new X11Display (display));
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // A missing XTEST extension is not a failure; callers check hasXTest().
    result->xtestAvailable = XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor) != 0;
    return result;
}

X11Display::X11Display (Display* d) : display (d) {}

X11Display::~X11Display()
{
    XCloseDisplay (display);
}

int X11Display::getScreen() const { return DefaultScreen (display); }
unsigned long X11Display::getRootWindow() const { return RootWindow (display, DefaultScreen (display)); }

void X11Display::sync() { XSync (display, False); }

bool X11Display::capture (unsigned long window, int x, int y, int width, int height, RgbImage& image, std::string& error)
{
    if (width <= 0 || height <= 0)
    {
        error = "nothing to capture: the rectangle is empty";
        return false;
    }

    // The server answers a rectangle it cannot read with an X error. The installed handler returns
    // from it, so the call yields null here and the error also shows up in the count.
    XImage* picture = XGetImage (display, (Window) window, x, y, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
    if (picture == nullptr)
    {
        error = "XGetImage failed: the window is not viewable or not wholly on screen";
        return false;
    }

    // The masks come from the image itself, so the pixel layout is not assumed.
    const Channel red (picture->red_mask), green (picture->green_mask), blue (picture->blue_mask);
    RgbImage result (width, height);

    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            const unsigned long pixel = XGetPixel (picture, column, row);
            result.setPixel (column, row, { red.read (pixel), green.read (pixel), blue.read (pixel) });
        }

    // Frees the pixel data along with the structure, so every pixel must have been read by now.
    XDestroyImage (picture);
    // Assigned only on success; a failed capture leaves the caller's image as it was.
    image = std::move (result);
    return true;
}

} // namespace vsthost
