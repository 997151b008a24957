#pragma once

// A plug-in's editor opened in an X11 window of the host's, the way a Linux
// DAW opens it: the window is created at the size effEditGetRect gives, the
// editor is opened in it with effEditOpen, and effEditIdle is called at
// 60 Hz. Every editor call is made from the thread that opened the session
// (for the framework's VST2 wrapper that thread becomes the message thread
// while an editor exists); audio blocks are rendered meanwhile on a second
// thread, as a host's audio thread renders them. The mouse is driven with
// XTEST at content coordinates (relative to the plug-in's own window), and
// the session records the automation, gestures and size requests the
// plug-in sends. Every step has a time limit: a plug-in call that overruns it
// is a hang, reported by a watchdog that aborts the process; a wait that
// overruns it fails with an error.

#include "BackgroundRenderer.h"
#include "RgbImage.h"
#include "VstHost.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vsthost
{

class FrameCounter;
class HostWindow;
class Watchdog;
class X11Display;
class XTestPointer;

struct EditorOptions
{
    /** The time limit of every step, and of every call into the plug-in. */
    int stepLimitMilliseconds = 10000;

    double idleRateHz = 60.0;

    /** Audio blocks on a second thread from the editor's opening to its closing. */
    bool renderAudio = true;

    /** Rate, block size, output count and initial parameters of the audio. */
    RenderSettings audio;

    /** Audio kept between two takeAudio() calls. */
    double maxRecordedSeconds = 600.0;

    /** Audio rendered as fast as the plug-in takes it, as an offline export
        renders, instead of at the pace of real time. */
    bool audioUnpaced = false;

    /** Random notes in every audio block, beside those the session sends. */
    NoteFlood noteFlood;

    std::string windowTitle = "lullwick-vsthost";

    /** Counts the frames the plug-in's window shows, from what reaches the
        X server (see FrameCounter); off, the session never looks. */
    bool countFrames = false;
};

class EditorSession
{
public:
    /** Opens the plug-in's editor in a new window on $DISPLAY, waits until
        the plug-in's window shows, gives it keyboard focus and starts the
        audio. Null, with error set, when the plug-in has no editor, there is
        no display, or a step fails. The plug-in must outlive the session. */
    static std::unique_ptr<EditorSession> open (Plugin& plugin, const EditorOptions& options, std::string& error);

    /** Closes the editor if still open. */
    ~EditorSession();

    EditorSession (const EditorSession&) = delete;
    EditorSession& operator= (const EditorSession&) = delete;

    Plugin& getPlugin() { return plugin; }

    /** The editor's size from effEditGetRect once it had opened. */
    SizeRequest getEditorRect() const { return editorRect; }

    /** Wall-clock time from the first editor call to the plug-in's window showing. */
    double getOpenMilliseconds() const { return openMilliseconds; }

    /** With countFrames: the frames the window has shown since effEditOpen,
        and the time from effEditOpen to the first (-1 before it). */
    int getFramesShown() const;
    double getFirstFrameMilliseconds() const;

    /** The host's window now. */
    SizeRequest getWindowSize() const;

    unsigned long getHostWindowId() const;

    /** The plug-in's window inside the host's (0 once it has gone). */
    unsigned long getPluginWindowId() const;

    /** Runs the editor for the time given: X events, requests and
        effEditIdle, frame by frame at the idle rate. */
    bool idle (int milliseconds);

    /** Runs that many idle frames. */
    bool idleFrames (int frames);

    /** Runs several sessions' editors in one host loop for the time given,
        as a host with several plug-in windows open does: each frame, every
        session's X events and effEditIdle in turn, at the first session's
        idle rate (frames are counted for the first only). All the sessions
        must have been opened on the calling thread. */
    static bool idleTogether (const std::vector<EditorSession*>& sessions, int milliseconds);

    /** How long each effEditIdle took, in milliseconds, since the editor
        opened or the last call, in the order they came. */
    std::vector<double> takeIdleCallMilliseconds();

    /** Audio frames rendered since the audio started. */
    int64_t getFramesRendered() const;

    /** Pointer moves, clicks and drags at content coordinates. Each ends with
        two idle frames, so the plug-in has handled the events. */
    bool mouseMove (int x, int y);
    bool click (int x, int y, int button = 1);
    bool drag (int fromX, int fromY, int toX, int toY, int steps, int button = 1);

    /** The plug-in's window as it shows on screen, in content coordinates
        (cut to the host's window); empty on failure. */
    RgbImage screenshot();
    bool saveScreenshot (const std::string& pngPath);

    /** MIDI from the host, at the start of the next audio block (plus the delay). */
    void sendMidi (uint8_t status, uint8_t data1, uint8_t data2, double delaySeconds = 0.0);

    /** A note-on now and its note-off lengthSeconds later, on MIDI channel 1. */
    void playNote (int note, int velocity, double lengthSeconds);

    /** Audio rendered since the opening or the last call. */
    std::vector<std::vector<float>> takeAudio();
    double getSampleRate() const;

    /** What the plug-in sent the host (since the plug-in was loaded or its records were cleared). */
    std::vector<AutomationEvent> getAutomation() const { return plugin.getAutomation(); }
    std::vector<SizeRequest> getSizeRequests() const { return plugin.getSizeRequests(); }

    /** effEditClose, audio stopped and the plug-in suspended, the window
        destroyed: the plug-in can be unloaded after it. True when it closed
        an open editor. */
    bool close();

    /** Stops the audio and lets go of the editor without effEditClose, as a
        host does that unloads the plug-in with its window open: effClose
        (the plug-in's unloading) is the editor's end. The host's window
        stays until the session goes, which must be after the unloading. */
    void leaveEditorToUnload();

    bool isOpen() const { return editorOpen; }

    /** What the last failing call failed on. */
    const std::string& getLastError() const { return lastError; }

private:
    EditorSession (Plugin& plugin, const EditorOptions& options);

    /** The limit of a step that holds others, level steps deep, and frames idle frames. */
    std::chrono::milliseconds limitAround (int level, int frames) const;

    bool openEditor();
    void stopAudio();
    bool waitForPluginWindow();
    bool answerSizeRequest (int width, int height);
    void applyPendingResize();
    void runFrame();
    void runHostSide();
    void waitForNextFrame();
    bool fail (const std::string& message);
    bool onHostThread();
    bool moveWithoutIdle (int x, int y);

    Plugin& plugin;
    EditorOptions options;
    std::thread::id hostThread;
    std::chrono::steady_clock::duration framePeriod;
    std::chrono::steady_clock::time_point nextFrame;

    std::unique_ptr<Watchdog> watchdog;
    std::unique_ptr<X11Display> display;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<XTestPointer> pointer;
    std::unique_ptr<BackgroundRenderer> renderer;
    std::unique_ptr<FrameCounter> frameCounter;
    std::vector<double> idleCallMilliseconds;
    std::chrono::steady_clock::time_point editOpenCalled;

    SizeRequest editorRect;
    double openMilliseconds = 0.0;
    bool editorOpen = false;
    bool pluginReleased = false;
    std::string lastError;

    std::mutex resizeLock;
    bool resizePending = false;
    SizeRequest pendingResize;
};

} // namespace vsthost
