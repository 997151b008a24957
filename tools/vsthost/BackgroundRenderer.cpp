/*
 * Drives a plug-in block by block on a worker thread while other threads queue MIDI and collect
 * the audio. start() configures the plug-in and launches run(), which for each block takes the
 * events that are due, adds flood notes, processes, records and then advances framesRendered. That
 * counter is the time base on which sendMidi() stamps its events. The event queue and the
 * recording have separate locks, neither of them held while the plug-in processes, so a caller
 * does not wait for a block to finish.
 */
#include "BackgroundRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vsthost
{

BackgroundRenderer::BackgroundRenderer (Plugin& p, const RenderSettings& s, double maxRecordedSeconds)
    : plugin (p), settings (s),
      maxRecordedFrames ((size_t) std::max (0.0, std::ceil (maxRecordedSeconds * s.sampleRate)))
{
}

BackgroundRenderer::~BackgroundRenderer()
{
    // Destroying a std::thread that is still joinable terminates the program, so the thread is
    // joined here first.
    stop();
}

void BackgroundRenderer::start()
{
    if (isRunning())
        return;

    plugin.setSampleRate (settings.sampleRate);
    plugin.setBlockSize (settings.blockSize);
    plugin.setSpeakerArrangement (0, settings.numOutputs);
    for (const auto& parameter : settings.parameters)
        plugin.setParameter (parameter.index, parameter.value);

    // Taking the smaller count keeps record() within the buffers that run() allocates, one per
    // plug-in output.
    activeOutputs = std::max (0, std::min (plugin.getNumOutputs(), plugin.getOutputSpeakerChannels()));
    {
        std::lock_guard<std::mutex> guard (audioLock);
        recorded.assign ((size_t) activeOutputs, {});
        framesDropped = 0;
    }

    plugin.resume();
    // Seeding on each start makes every run draw the same flood from the same settings.
    floodRandom.seed (flood.seed);
    framesRendered = 0;
    keepRunning = true;
    thread = std::thread ([this] { run(); });
}

void BackgroundRenderer::stop()
{
    if (! isRunning())
        return;

    // The join comes before suspend(), so the plug-in is never suspended in the middle of a block.
    keepRunning = false;
    thread.join();
    plugin.suspend();
}

void BackgroundRenderer::sendMidi (uint8_t status, uint8_t data1, uint8_t data2, double delaySeconds)
{
    const auto delay = (int64_t) std::llround (std::max (0.0, delaySeconds) * settings.sampleRate);
    std::lock_guard<std::mutex> guard (eventLock);
    // The frame is absolute. framesRendered moves on only after a block is done, so during a block
    // it still holds that block's start.
    pendingEvents.push_back ({ framesRendered.load() + delay, { 0, { status, data1, data2 } } });
}

std::vector<MidiEvent> BackgroundRenderer::takeEventsBefore (int64_t blockStart, int blockFrames)
{
    std::vector<TimedEvent> due;
    {
        std::lock_guard<std::mutex> guard (eventLock);
        // The stable partition keeps both the due events and the remaining ones in the order they
        // were sent; the remaining ones wait for a later block.
        auto late = std::stable_partition (pendingEvents.begin(), pendingEvents.end(),
                                           [end = blockStart + blockFrames] (const TimedEvent& e) { return e.frame < end; });
        due.assign (pendingEvents.begin(), late);
        pendingEvents.erase (pendingEvents.begin(), late);
    }

    // Events on the same frame stay in sending order, so a note-off sent before a note-on is not
    // swapped with it.
    std::stable_sort (due.begin(), due.end(), [] (const TimedEvent& a, const TimedEvent& b) { return a.frame < b.frame; });

    std::vector<MidiEvent> events;
    for (auto& timed : due)
    {
        // Frames become offsets into the block, and events whose time has passed play at its
        // start. For a block starting at 1536, an event at 1600 gets 64 and one at 1030 gets 0.
        timed.event.frame = std::max<int64_t> (0, timed.frame - blockStart);
        events.push_back (timed.event);
    }
    return events;
}

void BackgroundRenderer::addFloodNotes (std::vector<MidiEvent>& events, int blockFrames)
{
    const auto pick = [this] (int lowest, int highest)
    {
        // The distribution requires its lower bound not to exceed its upper one, so a reversed
        // range shrinks to its lowest value.
        return std::uniform_int_distribution<int> (lowest, std::max (lowest, highest)) (floodRandom);
    };

    const int count = pick (0, flood.maxNotesPerBlock);
    for (int i = 0; i < count; ++i)
    {
        const auto note = (uint8_t) std::clamp (pick (flood.lowestNote, flood.highestNote), 0, 127);
        events.push_back ({ pick (0, blockFrames - 1), { 0x90, note, (uint8_t) pick (1, 127) } });
    }

    // The flood notes were appended after the sent events, so on equal frames the sent ones stay
    // first.
    std::stable_sort (events.begin(), events.end(), [] (const MidiEvent& a, const MidiEvent& b) { return a.frame < b.frame; });
}

void BackgroundRenderer::record (const std::vector<std::vector<float>>& block, int frames)
{
    std::lock_guard<std::mutex> guard (audioLock);
    if (recorded.empty())
        return;

    // The inner minimum keeps the unsigned subtraction from wrapping. With a limit of 1000 frames
    // and 900 held, a block of 512 keeps 100 and counts 412 as dropped.
    const size_t room = maxRecordedFrames - std::min (maxRecordedFrames, recorded[0].size());
    const size_t kept = std::min (room, (size_t) frames);
    framesDropped += (int64_t) ((size_t) frames - kept);

    for (size_t c = 0; c < recorded.size(); ++c)
        recorded[c].insert (recorded[c].end(), block[c].begin(), block[c].begin() + (long) kept);
}

std::vector<std::vector<float>> BackgroundRenderer::takeAudio()
{
    std::lock_guard<std::mutex> guard (audioLock);
    auto audio = std::move (recorded);
    // The channel count is restored with empty channels, since record() ignores blocks while there
    // are none.
    recorded.assign (audio.size(), {});
    framesDropped = 0;
    return audio;
}

int64_t BackgroundRenderer::getFramesDropped() const
{
    std::lock_guard<std::mutex> guard (audioLock);
    return framesDropped;
}

void BackgroundRenderer::run()
{
    using Clock = std::chrono::steady_clock;

    const int blockSize = std::max (1, settings.blockSize);
    const int numOutputs = plugin.getNumOutputs();
    std::vector<std::vector<float>> outputs ((size_t) std::max (numOutputs, 1), std::vector<float> ((size_t) blockSize));
    std::vector<float*> outputPointers;
    for (auto& channel : outputs)
        outputPointers.push_back (channel.data());

    // An effect's inputs get silence: the session plays MIDI only.
    std::vector<std::vector<float>> inputs ((size_t) std::max (plugin.getNumInputs(), 1), std::vector<float> ((size_t) blockSize));
    std::vector<float*> inputPointers;
    for (auto& channel : inputs)
        inputPointers.push_back (channel.data());

    const auto blockDuration = std::chrono::duration<double> (blockSize / settings.sampleRate);
    auto nextBlock = Clock::now();

    while (keepRunning)
    {
        const int64_t start = framesRendered.load();
        auto events = takeEventsBefore (start, blockSize);
        if (flood.maxNotesPerBlock > 0)
            addFloodNotes (events, blockSize);
        if (! events.empty())
            plugin.sendMidi (events);

        // A channel that the plug-in leaves unwritten is then recorded as silence, not as a repeat
        // of the last block.
        for (auto& channel : outputs)
            std::fill (channel.begin(), channel.end(), 0.0f);

        plugin.processReplacing (inputPointers.data(), outputPointers.data(), blockSize);
        record (outputs, blockSize);
        // Advanced only after record(), so frames counted here have already been kept or counted
        // as dropped.
        framesRendered = start + blockSize;

        if (! paced)
            continue;

        // A host that falls far behind starts its clock again rather than
        // rushing blocks out to catch up.
        nextBlock += std::chrono::duration_cast<Clock::duration> (blockDuration);
        const auto now = Clock::now();
        if (now - nextBlock > std::chrono::seconds (1))
            nextBlock = now;
        std::this_thread::sleep_until (nextBlock);
    }
}

} // namespace vsthost
