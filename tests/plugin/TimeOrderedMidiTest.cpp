#include "core/plugin/TimeOrderedMidi.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Event
{
    int position;
    std::vector<juce::uint8> bytes;
};

// Times that repeat, start at 0 and at a negative time (the framework keeps
// those too), and messages of every length the processor passes on, and a
// long one.
const std::vector<Event> inTimeOrder {
    { -5, { 0xf8 } },
    { 0, { 0x90, 60, 100 } },
    { 0, { 0xb0, 1, 64 } },
    { 0, { 0xc0, 5 } },
    { 17, { 0xf0, 1, 2, 3, 4, 5, 6, 7, 0xf7 } },
    { 17, { 0x80, 60, 0 } },
    { 511, { 0x90, 72, 1 } },
    { 4096, { 0xfe } },
};

juce::MidiBuffer byAddEvent (const std::vector<Event>& events)
{
    juce::MidiBuffer buffer;
    for (const auto& e : events)
        buffer.addEvent (e.bytes.data(), (int) e.bytes.size(), e.position);
    return buffer;
}

juce::MidiBuffer byAppend (const std::vector<Event>& events)
{
    juce::MidiBuffer buffer;
    for (const auto& e : events)
        TimeOrderedMidi::append (buffer, e.bytes.data(), (int) e.bytes.size(), e.position);
    return buffer;
}

std::vector<juce::uint8> rawBytes (const juce::MidiBuffer& buffer)
{
    return { buffer.data.begin(), buffer.data.end() };
}
} // namespace

TEST (TimeOrderedMidi, AppendedEventsLieExactlyAsTheFrameworksOwnAddEventPutsThem)
{
    // The same bytes, so the framework's iterators, its synthesiser and every
    // reader of the buffer see the same events in the same order.
    const auto appended = byAppend (inTimeOrder);
    EXPECT_EQ (rawBytes (appended), rawBytes (byAddEvent (inTimeOrder)));
    EXPECT_EQ (appended.getNumEvents(), (int) inTimeOrder.size());
    EXPECT_EQ (appended.getFirstEventTime(), -5);
    EXPECT_EQ (appended.getLastEventTime(), 4096);
}

TEST (TimeOrderedMidi, ARangeIsCutAndMovedAsTheFrameworksAddEventsDoesIt)
{
    const auto source = byAddEvent (inTimeOrder);

    struct Range
    {
        int start, length, delta;
    };

    for (const auto range : { Range { 0, 512, 0 }, Range { 0, 17, 0 }, Range { 17, 495, -17 }, Range { 512, 8192, -512 },
                              Range { -10, 1, 100 }, Range { 5000, 100, 0 } })
    {
        SCOPED_TRACE (testing::Message() << "from " << range.start << " for " << range.length);
        juce::MidiBuffer expected, appended;
        expected.addEvents (source, range.start, range.length, range.delta);
        TimeOrderedMidi::appendRange (appended, source, range.start, range.length, range.delta);
        EXPECT_EQ (rawBytes (appended), rawBytes (expected));
    }
}
