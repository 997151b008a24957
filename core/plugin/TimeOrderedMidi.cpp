/*
 * Writes events straight into the buffer's raw bytes; appendRange copies a window of another
 * buffer through append.
 */
#include "core/plugin/TimeOrderedMidi.h"

#include <cstring>

namespace TimeOrderedMidi
{
void append (juce::MidiBuffer& buffer, const juce::uint8* data, int numBytes, int samplePosition)
{
    // Each event is its time, its size and its bytes, unaligned, as the
    // framework's own addEvent lays it out.
    if (numBytes <= 0 || numBytes > std::numeric_limits<juce::uint16>::max())
        return;

    auto& raw = buffer.data;
    const int start = raw.size();
    raw.insertMultiple (start, 0, (int) (sizeof (juce::int32) + sizeof (juce::uint16)) + numBytes);

    // Taken only after the insertion, which may move the array; a three-byte message has grown it
    // by 4 + 2 + 3 = 9 bytes.
    auto* event = raw.begin() + start;
    juce::writeUnaligned<juce::int32> (event, samplePosition);
    juce::writeUnaligned<juce::uint16> (event + sizeof (juce::int32), (juce::uint16) numBytes);
    std::memcpy (event + sizeof (juce::int32) + sizeof (juce::uint16), data, (size_t) numBytes);
}

void appendRange (juce::MidiBuffer& destination, const juce::MidiBuffer& source,
                  int startSample, int numSamples, int sampleDelta)
{
    for (auto it = source.findNextSamplePosition (startSample); it != source.cend(); ++it)
    {
        const auto event = *it;
        // The end is exclusive: start 64 with 32 samples takes times 64 to 95.
        if (event.samplePosition >= startSample + numSamples)
            break;

        // The destination must not be the source, since growing it may move the bytes being read.
        append (destination, event.data, event.numBytes, event.samplePosition + sampleDelta);
    }
}
} // namespace TimeOrderedMidi
