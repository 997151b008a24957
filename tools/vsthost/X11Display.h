#pragma once

// A connection to the X server, set up as a plug-in host needs it.

#include <memory>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace vsthost
{

class RgbImage;

class X11Display
{
public:
    /** Connects to the display named by $DISPLAY, after turning on Xlib's
        thread support and installing the process's X error handler. */
    static std::unique_ptr<X11Display> open (std::string& error);

    ~X11Display();

    X11Display (const X11Display&) = delete;
    X11Display& operator= (const X11Display&) = delete;

    Display* get() const { return display; }
    int getScreen() const;
    unsigned long getRootWindow() const;
    bool hasXTest() const { return xtestAvailable; }

    /** Sends what is buffered and waits until the server has handled it. */
    void sync();

    /** Reads the rectangle (x, y, width, height) of window as it shows on
        screen, inferior windows included. */
    bool capture (unsigned long window, int x, int y, int width, int height, RgbImage& image, std::string& error);

    /** Xlib's default error handler ends the process, and plug-ins hit
        errors a host must survive (the framework asks for window-manager
        atoms that are 0 without a window manager). The handler installed
        here, for every connection in the process, records the error and
        carries on, as hosts' handlers do. */
    static void installErrorHandler();

    /** Errors seen by the handler since it was installed, and the texts of the latest few. */
    static int getErrorCount();
    static std::vector<std::string> getRecentErrors();

private:
    explicit X11Display (Display* display);

    Display* display = nullptr;
    bool xtestAvailable = false;
};

} // namespace vsthost
