#pragma once

// Counts the frames a window tree shows, from what reaches the X server:
// every window under the root is watched with the DAMAGE extension on a
// connection of the counter's own, so the host's event handling never sees
// its events. A frame is one burst of new content: the pieces a renderer
// puts on screen for one picture (several rectangles, or a buffer swap)
// arrive within a few milliseconds of each other and count once.

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace vsthost
{

class FrameCounter
{
public:
    using Clock = std::chrono::steady_clock;

    /** Watches root and every window that appears under it. Null, with
        error set, when there is no display or it lacks DAMAGE. */
    static std::unique_ptr<FrameCounter> open (unsigned long root, std::string& error);

    ~FrameCounter();

    FrameCounter (const FrameCounter&) = delete;
    FrameCounter& operator= (const FrameCounter&) = delete;

    /** Starts watching windows that appeared under the root since the last call. */
    void watchNewWindows();

    /** Takes in what the server reported until the deadline, sleeping
        between reports. */
    void waitUntil (Clock::time_point deadline);

    /** Frames shown since the counter opened. */
    int getFrameCount() const { return (int) frameTimes.size(); }

    /** When each frame reached the server (as the counter heard of it). */
    const std::vector<Clock::time_point>& getFrameTimes() const { return frameTimes; }

private:
    FrameCounter (Display* display, unsigned long root, int eventBase);

    void readReports();
    void collectTree (unsigned long window, std::set<unsigned long>& found) const;

    Display* display = nullptr;
    unsigned long root = 0;
    int damageEventBase = 0;
    std::set<unsigned long> watched;
    std::vector<Clock::time_point> frameTimes;
};

} // namespace vsthost
