#include "FrameCounter.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>

namespace vsthost
{
namespace
{
// Pieces of one picture arrive closer together than this; two pictures at
// 60 frames a second are 16 ms apart.
constexpr auto sameFrame = std::chrono::milliseconds (4);
} // namespace

std::unique_ptr<FrameCounter> FrameCounter::open (unsigned long root, std::string& error)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        error = "the frame counter cannot open the X display";
        return nullptr;
    }

    int eventBase = 0, errorBase = 0;
    if (XDamageQueryExtension (display, &eventBase, &errorBase) == 0)
    {
        XCloseDisplay (display);
        error = "the display has no DAMAGE extension: frames cannot be counted";
        return nullptr;
    }

    std::unique_ptr<FrameCounter> counter (new FrameCounter (display, root, eventBase));
    counter->watchNewWindows();
    return counter;
}

FrameCounter::FrameCounter (Display* d, unsigned long r, int eventBase)
    : display (d), root (r), damageEventBase (eventBase)
{
}

FrameCounter::~FrameCounter()
{
    // Closing the connection frees its damage objects; destroying them one
    // by one would fail for the windows already gone.
    XCloseDisplay (display);
}

void FrameCounter::collectTree (unsigned long window, std::set<unsigned long>& found) const
{
    found.insert (window);

    Window rootWindow = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, (Window) window, &rootWindow, &parent, &children, &count) == 0)
        return;

    for (unsigned int i = 0; i < count; ++i)
        collectTree (children[i], found);

    if (children != nullptr)
        XFree (children);
}

void FrameCounter::watchNewWindows()
{
    std::set<unsigned long> tree;
    collectTree (root, tree);

    for (const auto window : tree)
        if (watched.count (window) == 0)
            XDamageCreate (display, (Window) window, XDamageReportNonEmpty);

    // A window that went took its damage object with it.
    watched = std::move (tree);
    XFlush (display);
}

void FrameCounter::readReports()
{
    bool damaged = false;

    while (XPending (display) > 0)
    {
        XEvent event;
        XNextEvent (display, &event);

        if (event.type == damageEventBase + XDamageNotify)
        {
            // Emptied again, so the next change is reported too.
            XDamageSubtract (display, reinterpret_cast<XDamageNotifyEvent*> (&event)->damage, None, None);
            damaged = true;
        }
    }

    if (! damaged)
        return;

    const auto now = Clock::now();
    if (frameTimes.empty() || now - frameTimes.back() > sameFrame)
        frameTimes.push_back (now);

    XFlush (display);
}

void FrameCounter::waitUntil (Clock::time_point deadline)
{
    for (;;)
    {
        readReports();

        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();
        if (left <= 0)
            return;

        pollfd connection { ConnectionNumber (display), POLLIN, 0 };
        ::poll (&connection, 1, (int) left);
    }
}

} // namespace vsthost
