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
        dropped. Allocates only for events longer than 8 bytes. */
    void push (const juce::MidiBuffer& midi);

    juce::AbstractFifo fifo { capacity };
    std::unique_ptr<juce::MidiMessage[]> slots;

private:
    JUCE_DECLARE_NON_COPYABLE (MidiMessageFifo)
};
