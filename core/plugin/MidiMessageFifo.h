#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

/** A lock-free queue of MIDI messages from the audio thread to the editor.

    One writer (the audio thread, through push) and one reader (the editor's
    timer, which reads the slots between fifo.prepareToRead and
    fifo.finishedRead). A queued message keeps the sample position of the
    event within its block as its timestamp. */
class MidiMessageFifo
{
public:
    static constexpr int capacity = 16384;

    MidiMessageFifo();
    ~MidiMessageFifo();

    /** Appends every event of midi; events that find the queue full are
        dropped. Allocates only for events longer than 8 bytes. Writer only. */
    void push (const juce::MidiBuffer& midi);

    /** How many messages the reader can take now. */
    int getNumReady() const noexcept;

    /** Copies the oldest ready messages, at most maxMessages of them, into
        destination and hands their slots back to the writer before it
        returns, so a reader that then acts on the copies never holds up the
        audio thread. Returns how many were copied. Reader only. */
    int read (juce::MidiMessage* destination, int maxMessages);

    /** Hands every ready slot back unread. Reader only. */
    void discardReady() noexcept;

    juce::AbstractFifo fifo { capacity };
    std::unique_ptr<juce::MidiMessage[]> slots;

private:
    JUCE_DECLARE_NON_COPYABLE (MidiMessageFifo)
};
