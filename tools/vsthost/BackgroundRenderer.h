#pragma once

// Audio for a session with an open editor: blocks rendered on a thread of
// their own at the pace of real time, as a host's audio thread renders them
// while its own thread runs the editor; or as fast as they come, and with a
// flood of notes, as an offline export of a busy piece renders them.

#include "VstHost.h"

#include <atomic>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace vsthost
{

/** Random note-ons in every block, from a fixed seed: up to maxNotesPerBlock
    (none, one, ... that many, as likely each), on notes lowestNote to
    highestNote, velocities 1 to 127, anywhere in the block. */
struct NoteFlood
{
    int maxNotesPerBlock = 0;
    int lowestNote = 0, highestNote = 127;
    unsigned seed = 1;
};

class BackgroundRenderer
{
public:
    /** settings gives the rate, block size, output count and the parameters
        set before the first block (its length is not used). At most
        maxRecordedSeconds of audio are kept between two takeAudio() calls. */
    BackgroundRenderer (Plugin& plugin, const RenderSettings& settings, double maxRecordedSeconds);
    ~BackgroundRenderer();

    BackgroundRenderer (const BackgroundRenderer&) = delete;
    BackgroundRenderer& operator= (const BackgroundRenderer&) = delete;

    /** Prepares and resumes the plug-in on the calling thread, then starts rendering. */
    void start();

    /** Stops rendering and suspends the plug-in, on the calling thread. */
    void stop();

    /** Renders each block as soon as the last is done, as an offline export
        does, instead of at the pace of real time. Before start(). */
    void setUnpaced (bool unpaced) { paced = ! unpaced; }

    /** Plays a flood of notes beside what sendMidi() sends. Before start(). */
    void setNoteFlood (const NoteFlood& newFlood) { flood = newFlood; }

    bool isRunning() const { return thread.joinable(); }

    /** A short MIDI message for the plug-in, delaySeconds after the start of
        the next block. */
    void sendMidi (uint8_t status, uint8_t data1, uint8_t data2, double delaySeconds = 0.0);

    /** The audio rendered since the start or the last call, one vector per
        channel of the arrangement in force. */
    std::vector<std::vector<float>> takeAudio();

    /** Frames rendered since the start, the ones no longer kept included. */
    int64_t getFramesRendered() const { return framesRendered.load(); }

    /** Frames rendered but not kept, for want of room, since the last takeAudio(). */
    int64_t getFramesDropped() const;

    double getSampleRate() const { return settings.sampleRate; }

private:
    struct TimedEvent
    {
        int64_t frame = 0;
        MidiEvent event;
    };

    void run();
    std::vector<MidiEvent> takeEventsBefore (int64_t blockStart, int blockFrames);
    void addFloodNotes (std::vector<MidiEvent>& events, int blockFrames);
    void record (const std::vector<std::vector<float>>& block, int frames);

    Plugin& plugin;
    RenderSettings settings;
    size_t maxRecordedFrames = 0;
    int activeOutputs = 0;
    bool paced = true;
    NoteFlood flood;
    std::minstd_rand floodRandom;

    std::atomic<bool> keepRunning { false };
    std::atomic<int64_t> framesRendered { 0 };
    std::thread thread;

    std::mutex eventLock;
    std::vector<TimedEvent> pendingEvents;

    mutable std::mutex audioLock;
    std::vector<std::vector<float>> recorded;
    int64_t framesDropped = 0;
};

} // namespace vsthost
