#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Building a MIDI buffer from events that come in time order, in time
    linear in their number.

    The framework's MidiBuffer::addEvent looks for each event's place from
    the buffer's start, so a block of n events costs n² steps: 10,000 events
    took longer than a block lasts. Events known to come no earlier than the
    buffer's last go straight to its end, written as addEvent writes them. */
namespace TimeOrderedMidi
{
    /** Adds a message at samplePosition, which must be no earlier than the
        buffer's last event. */
    void append (juce::MidiBuffer& buffer, const juce::uint8* data, int numBytes, int samplePosition);

    /** Adds the events of source from startSample on, for numSamples
        samples, moved by sampleDelta, to the end of destination, whose last
        event must come no later than the first of them after the move. */
    void appendRange (juce::MidiBuffer& destination, const juce::MidiBuffer& source,
                      int startSample, int numSamples, int sampleDelta);
}
