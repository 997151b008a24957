/*
 * Runs a plug-in's editor frame by frame: a frame drains the X events, applies a waiting resize,
 * makes one idle call into the plug-in and sleeps until the next frame is due. Idling, clicks and
 * drags are built from such frames, since the plug-in gets its turn on this thread only while one
 * runs. Size requests may come from another thread and wait in a slot under resizeLock until the
 * host thread takes them. Steps that fail leave their reason in lastError. A session ends through
 * close(), or through leaveEditorToUnload() when the plug-in is unloaded with its editor open.
 */
#include "EditorSession.h"
#include "BackgroundRenderer.h"
#include "FrameCounter.h"
#include "HostWindow.h"
#include "Watchdog.h"
#include "X11Display.h"
#include "XTestPointer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vsthost
{
namespace
{
// Larger than any screen; a request beyond it is refused.
constexpr int largestWindowSide = 16384;

// The frames that follow each pointer action, so the plug-in has handled it.
constexpr int framesAfterPointerAction = 2;

using Clock = std::chrono::steady_clock;
} // namespace

std::unique_ptr<EditorSession> EditorSession::open (Plugin& plugin, const EditorOptions& options, std::string& error)
{
    // A host offers an editor only when the plug-in's flags say it has one.
    if (! plugin.hasEditor())
    {
        error = "the plug-in has no editor (its flags lack effFlagsHasEditor)";
        return nullptr;
    }

    // From here a failed return destroys the session, whose destructor undoes whatever had been
    // opened by then.
    std::unique_ptr<EditorSession> session (new EditorSession (plugin, options));

    session->display = X11Display::open (error);
    if (session->display == nullptr)
        return nullptr;

    if (! session->openEditor())
    {
        // Copied out before the return destroys the session and its lastError with it.
        error = session->lastError;
        return nullptr;
    }

    return session;
}

// A rate below 1 Hz counts as 1, so the division is by at least 1 and a frame lasts a second at
// most; 60 Hz gives about 16.67 ms.
EditorSession::EditorSession (Plugin& p, const EditorOptions& o)
    : plugin (p), options (o), hostThread (std::this_thread::get_id()),
      framePeriod (std::chrono::duration_cast<Clock::duration> (
          std::chrono::duration<double> (1.0 / std::max (1.0, o.idleRateHz)))),
      watchdog (std::make_unique<Watchdog>())
{
    options.stepLimitMilliseconds = std::max (1, options.stepLimitMilliseconds);
    plugin.setWatchdog (watchdog.get(), options.stepLimitMilliseconds);
}

// The plug-in was given a plain pointer to the watchdog, which dies with the session, so it is
// taken back here, unless the plug-in was released and may already be unloaded.
EditorSession::~EditorSession()
{
    close();
    if (! pluginReleased)
        plugin.setWatchdog (nullptr, 0);
}

// Returns false so that a bool method can record its reason and leave in one statement.
bool EditorSession::fail (const std::string& message)
{
    lastError = message;
    return false;
}

bool EditorSession::onHostThread()
{
    if (std::this_thread::get_id() == hostThread)
        return true;

    return fail ("the editor session was used from a thread other than the one that opened it");
}

// With the defaults, a frame gets limitAround (1, 1) = 10000 + 16 + 1000 = 11016 ms, and a drag of
// 10 steps around such frames gets limitAround (2, 11) = 10000 + 183 + 2000 = 12183 ms.
std::chrono::milliseconds EditorSession::limitAround (int level, int frames) const
{
    // A step that holds others gets more time than they do, so that a hang
    // is reported by the innermost step: the plug-in call that hung.
    return std::chrono::milliseconds (options.stepLimitMilliseconds)
         + std::chrono::duration_cast<std::chrono::milliseconds> (framePeriod * frames)
         + std::chrono::seconds (level);
}

// A false return may leave the session half open; close(), run by the destructor, copes with each
// stage.
bool EditorSession::openEditor()
{
    const auto started = Clock::now();

    int width = 0, height = 0;
    if (! plugin.getEditorRect (width, height))
        return fail ("effEditGetRect gave no rectangle");

    window = std::make_unique<HostWindow> (*display, width, height, options.windowTitle);
    pointer = std::make_unique<XTestPointer> (*display);

    if (! window->show (std::chrono::milliseconds (options.stepLimitMilliseconds)))
        return fail ("the host's window did not show within " + std::to_string (options.stepLimitMilliseconds) + " ms");

    // Set before the editor opens, so a size request made during effEditOpen is answered. The
    // handler holds this, so it has to be removed before the session goes.
    plugin.setSizeWindowHandler ([this] (int w, int h) { return answerSizeRequest (w, h); });

    editOpenCalled = Clock::now();
    if (! plugin.openEditor (window->getId()))
        return fail ("effEditOpen did not open the editor");

    // Set before the later steps that can fail, so that close() still sends effEditClose after one
    // of them.
    editorOpen = true;

    if (options.countFrames)
    {
        std::string error;
        frameCounter = FrameCounter::open (window->getId(), error);
        if (frameCounter == nullptr)
            return fail (error);
    }

    // Some editors know their final size only once open.
    if (plugin.getEditorRect (width, height))
    {
        // Compared with the window as it is now, which a size request during the opening may
        // already have changed.
        const auto size = getWindowSize();
        if (size.width != width || size.height != height)
            window->resize (width, height);
    }

    editorRect = { width, height };
    nextFrame = Clock::now();

    if (! waitForPluginWindow())
        return false;

    openMilliseconds = std::chrono::duration<double, std::milli> (Clock::now() - started).count();
    window->giveFocusTo (getPluginWindowId());

    if (options.renderAudio)
    {
        // Started last, so no failure above has a renderer to stop.
        renderer = std::make_unique<BackgroundRenderer> (plugin, options.audio, options.maxRecordedSeconds);
        renderer->setUnpaced (options.audioUnpaced);
        renderer->setNoteFlood (options.noteFlood);
        renderer->start();
    }

    return true;
}

// Runs frames while it waits, because a plug-in may need idle calls before its window appears.
// With no child window yet, getTopChild() gives 0, which isViewable() answers with false.
bool EditorSession::waitForPluginWindow()
{
    const auto deadline = Clock::now() + std::chrono::milliseconds (options.stepLimitMilliseconds);

    while (! window->isViewable (window->getTopChild()))
    {
        if (Clock::now() > deadline)
            return fail ("the plug-in showed no window inside the host's within "
                         + std::to_string (options.stepLimitMilliseconds) + " ms");
        runFrame();
    }

    return true;
}

// True means the request was accepted, not that the window has changed. There is one slot, so the
// latest request wins: 800x600 and then 900x700 from another thread within one frame leave only
// 900x700 to apply.
bool EditorSession::answerSizeRequest (int width, int height)
{
    if (width <= 0 || height <= 0 || width > largestWindowSide || height > largestWindowSide)
        return false;

    {
        // The lock ends with this block: applyPendingResize() takes the same mutex, which is not
        // recursive, and would deadlock under it.
        std::lock_guard<std::mutex> guard (resizeLock);
        pendingResize = { width, height };
        resizePending = true;
    }

    // Asked from the host's thread (the framework's message thread), the
    // window changes before the call returns, as the plug-in expects; from
    // another thread, at the next frame.
    if (std::this_thread::get_id() == hostThread)
        applyPendingResize();

    return true;
}

// Takes the request out under the lock and resizes after letting it go, so another thread asking
// for a size does not wait on the X server.
void EditorSession::applyPendingResize()
{
    SizeRequest size;
    {
        std::lock_guard<std::mutex> guard (resizeLock);
        if (! resizePending)
            return;
        size = pendingResize;
        resizePending = false;
    }

    if (window != nullptr)
        window->resize (size.width, size.height);
}

// The watch covers the sleep as well as the plug-in's call, hence the one frame in its limit.
void EditorSession::runFrame()
{
    // One step: a frame that does not end in time is a hang.
    const auto step = watchdog->watch ("an editor idle frame", limitAround (1, 1));

    runHostSide();
    waitForNextFrame();
}

// The resize comes before the idle call, so the plug-in idles in a window of the size it asked
// for. Each call adds one time to idleCallMilliseconds, which grows until taken: about 3600
// entries a minute at 60 Hz.
void EditorSession::runHostSide()
{
    window->handlePendingEvents();
    applyPendingResize();

    const auto idleStarted = Clock::now();
    plugin.editorIdle();
    idleCallMilliseconds.push_back (std::chrono::duration<double, std::milli> (Clock::now() - idleStarted).count());
}

// The due time moves on by whole periods, so a frame's own work shortens its sleep. Due at 100 ms
// with a 16.7 ms period, the next is 116.7: work ending at 110 sleeps 6.7 ms. Work ending at 150
// resets the due time to 150, so missed frames are dropped, not caught up in a burst.
void EditorSession::waitForNextFrame()
{
    nextFrame += framePeriod;
    const auto now = Clock::now();
    if (nextFrame < now)
        nextFrame = now;

    if (frameCounter != nullptr)
    {
        // Looked for once a frame, after the idle call, which may have created windows.
        frameCounter->watchNewWindows();
        frameCounter->waitUntil (nextFrame);
    }
    else
    {
        std::this_thread::sleep_until (nextFrame);
    }
}

// All sessions are checked before any runs; the reason for a refusal is in the lastError of the
// session that failed.
bool EditorSession::idleTogether (const std::vector<EditorSession*>& sessions, int milliseconds)
{
    for (auto* session : sessions)
    {
        if (! session->onHostThread())
            return false;
        if (! session->editorOpen)
            return session->fail ("the editor is not open");
    }

    if (sessions.empty())
        return true;

    // The loop tests the time at its end, so zero or a negative time still runs one frame.
    const auto end = Clock::now() + std::chrono::milliseconds (std::max (0, milliseconds));
    do
    {
        for (auto* session : sessions)
        {
            const auto step = session->watchdog->watch ("an editor idle frame", session->limitAround (1, 1));
            session->runHostSide();
        }
        sessions.front()->waitForNextFrame();
    }
    while (Clock::now() < end);
    return true;
}

std::vector<double> EditorSession::takeIdleCallMilliseconds()
{
    return std::exchange (idleCallMilliseconds, {});
}

int64_t EditorSession::getFramesRendered() const
{
    return renderer != nullptr ? renderer->getFramesRendered() : 0;
}

int EditorSession::getFramesShown() const
{
    return frameCounter != nullptr ? frameCounter->getFrameCount() : 0;
}

double EditorSession::getFirstFrameMilliseconds() const
{
    if (frameCounter == nullptr || frameCounter->getFrameCount() == 0)
        return -1.0;

    return std::chrono::duration<double, std::milli> (frameCounter->getFrameTimes().front() - editOpenCalled).count();
}

// Zero or a negative count runs no frame and succeeds, unlike idle(), which runs at least one.
bool EditorSession::idleFrames (int frames)
{
    if (! onHostThread())
        return false;
    if (! editorOpen)
        return fail ("the editor is not open");

    for (int i = 0; i < frames; ++i)
        runFrame();
    return true;
}

bool EditorSession::idle (int milliseconds)
{
    if (! onHostThread())
        return false;
    if (! editorOpen)
        return fail ("the editor is not open");

    const auto end = Clock::now() + std::chrono::milliseconds (std::max (0, milliseconds));
    do
        runFrame();
    while (Clock::now() < end);
    return true;
}

SizeRequest EditorSession::getWindowSize() const
{
    if (window == nullptr)
        return {};

    const auto geometry = window->getGeometry();
    return { geometry.width, geometry.height };
}

unsigned long EditorSession::getHostWindowId() const
{
    return window != nullptr ? window->getId() : 0;
}

unsigned long EditorSession::getPluginWindowId() const
{
    return window != nullptr ? window->getTopChild() : 0;
}

// Makes the thread, open and XTEST checks that click() and drag() rely on, and leaves it to them
// when the plug-in gets to see the move. The plug-in's window is looked up at each move, as it may
// have changed or gone.
bool EditorSession::moveWithoutIdle (int x, int y)
{
    if (! onHostThread())
        return false;
    if (! editorOpen)
        return fail ("the editor is not open");
    if (! pointer->isAvailable())
        return fail ("the display has no XTEST extension: the host cannot move the mouse");

    const auto pluginWindow = getPluginWindowId();
    if (pluginWindow == 0 || ! pointer->moveTo (pluginWindow, x, y))
        return fail ("the plug-in has no window to move the mouse in");

    return true;
}

bool EditorSession::mouseMove (int x, int y)
{
    return moveWithoutIdle (x, y) && idleFrames (framesAfterPointerAction);
}

bool EditorSession::click (int x, int y, int button)
{
    // The framework takes a press without a move first as a press where the
    // pointer last was; a real mouse always arrives before it clicks.
    if (! moveWithoutIdle (x, y) || ! idleFrames (1))
        return false;

    const auto step = watchdog->watch ("a click", limitAround (2, 1));
    // The button stays down for one whole frame, so the plug-in has an idle call between press and
    // release.
    pointer->press (button);
    runFrame();
    pointer->release (button);
    return idleFrames (framesAfterPointerAction);
}

bool EditorSession::drag (int fromX, int fromY, int toX, int toY, int steps, int button)
{
    if (! moveWithoutIdle (fromX, fromY) || ! idleFrames (1))
        return false;

    // At least one step, since the position below is divided by it.
    steps = std::max (1, steps);
    const auto step = watchdog->watch ("a drag", limitAround (2, steps + 1));
    pointer->press (button);
    runFrame();

    for (int i = 1; i <= steps; ++i)
    {
        // From 10 to 20 in 4 steps, x goes 13, 15, 18, 20: halves round away from zero, and the
        // last step has t = 1, exactly the end point.
        const double t = (double) i / steps;
        const int x = (int) std::lround (fromX + (toX - fromX) * t);
        const int y = (int) std::lround (fromY + (toY - fromY) * t);

        // One frame per step, as a hand moves the mouse between two idles.
        if (! moveWithoutIdle (x, y))
        {
            // Without this the display would go on holding the button down after the failure.
            pointer->release (button);
            return false;
        }
        runFrame();
    }

    pointer->release (button);
    return idleFrames (framesAfterPointerAction);
}

RgbImage EditorSession::screenshot()
{
    if (! onHostThread())
        return {};
    if (! editorOpen)
    {
        fail ("the editor is not open");
        return {};
    }

    const auto step = watchdog->watch ("a screenshot", limitAround (1, 0));

    HostWindow::Geometry content;
    const auto pluginWindow = getPluginWindowId();
    if (pluginWindow == 0 || ! window->getGeometry (pluginWindow, content))
    {
        fail ("the plug-in has no window to take a picture of");
        return {};
    }

    // Only what lies inside the host's window shows on screen.
    const auto host = window->getGeometry();
    // Cuts the plug-in's rectangle to the host's. At x = -10 and 400 wide in a host 380 wide, x
    // becomes 0 and the width min (390, 380) - 0 = 380.
    const int x = std::max (0, content.x), y = std::max (0, content.y);
    const int width = std::min (content.x + content.width, host.width) - x;
    const int height = std::min (content.y + content.height, host.height) - y;

    RgbImage image;
    std::string error;
    if (! display->capture (window->getId(), x, y, width, height, image, error))
    {
        fail (error);
        return {};
    }

    return image;
}

bool EditorSession::saveScreenshot (const std::string& pngPath)
{
    const auto image = screenshot();
    if (image.isEmpty())
        return false;

    std::string error;
    return image.writePng (pngPath, error) || fail (error);
}

// Without a renderer, with renderAudio off or once the audio has stopped, the message is dropped.
void EditorSession::sendMidi (uint8_t status, uint8_t data1, uint8_t data2, double delaySeconds)
{
    if (renderer != nullptr)
        renderer->sendMidi (status, data1, data2, delaySeconds);
}

// Both messages are handed over at once, the note-off with a delay, so the call does not wait for
// the note to end. Velocity is kept at 1 or more because a MIDI note-on with velocity 0 means
// note-off.
void EditorSession::playNote (int note, int velocity, double lengthSeconds)
{
    const auto key = (uint8_t) std::clamp (note, 0, 127);
    sendMidi (0x90, key, (uint8_t) std::clamp (velocity, 1, 127));
    sendMidi (0x80, key, 0, lengthSeconds);
}

std::vector<std::vector<float>> EditorSession::takeAudio()
{
    return renderer != nullptr ? renderer->takeAudio() : std::vector<std::vector<float>> {};
}

double EditorSession::getSampleRate() const
{
    return options.audio.sampleRate;
}

// May be called again, and after a failed opening: it then returns false but still clears what is
// left. The editor closes before window.reset(), while the window it was opened in still exists.
bool EditorSession::close()
{
    if (! onHostThread())
        return false;

    const bool wasOpen = editorOpen;
    if (editorOpen)
    {
        plugin.closeEditor();
        editorOpen = false;
    }

    // Audio stops after the editor has gone, as a host's transport runs on
    // while its plug-in windows close.
    stopAudio();

    if (! pluginReleased)
        plugin.setSizeWindowHandler (nullptr);
    frameCounter.reset();
    pointer.reset();
    window.reset();
    return wasOpen;
}

void EditorSession::stopAudio()
{
    if (renderer == nullptr)
        return;

    const auto step = watchdog->watch ("stopping the audio", std::chrono::milliseconds (options.stepLimitMilliseconds));
    renderer->stop();
    renderer.reset();
}

// Clearing editorOpen keeps the later close() from sending effEditClose, and pluginReleased keeps
// it and the destructor from calling the plug-in at all.
void EditorSession::leaveEditorToUnload()
{
    if (! onHostThread())
        return;

    stopAudio();
    plugin.setSizeWindowHandler (nullptr);
    editorOpen = false;

    // The watchdog stays, and times the unloading; the plug-in is not
    // touched again.
    pluginReleased = true;
}

} // namespace vsthost
