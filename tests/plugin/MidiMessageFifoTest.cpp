/*
 * Checks the queue that hands a block's MIDI messages to the editor: push appends events, read
 * takes the oldest out, and discardReady empties it. A message's sample position travels as its
 * time stamp. The storage is a ring that holds at most capacity - 1 messages and turns further
 * ones away. The tests use a single thread, so they cover order, limits and slot reuse but not
 * concurrent use.
 */
#include "core/plugin/MidiMessageFifo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
/** Takes every waiting message out, the way the editor's timer does. */
std::vector<juce::MidiMessage> drain (MidiMessageFifo& queue)
{
    std::vector<juce::MidiMessage> messages ((size_t) queue.getNumReady());
    // read reports how many messages it delivered, and the vector is cut to that number so that no
    // blank entries pass for messages.
    messages.resize ((size_t) queue.read (messages.data(), (int) messages.size()));
    return messages;
}

// Note i lies at sample i, so the time stamp identifies the message: i = 130 gives channel 3, note
// 2, position 130.
juce::MidiBuffer noteOns (int count)
{
    juce::MidiBuffer midi;
    for (int i = 0; i < count; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1 + i % 16, i % 128, (juce::uint8) 100), i);
    return midi;
}

juce::MidiMessage sysex (int numDataBytes, juce::uint8 fill)
{
    std::vector<juce::uint8> data ((size_t) numDataBytes, fill);
    return juce::MidiMessage::createSysExMessage (data.data(), numDataBytes);
}
} // namespace

TEST (MidiMessageFifo, KeepsEventBytesAndSamplePositions)
{
    auto queue = std::make_unique<MidiMessageFifo>();
    queue->push ({});
    EXPECT_EQ (queue->fifo.getNumReady(), 0);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (3, 72, (juce::uint8) 90), 17);
    midi.addEvent (juce::MidiMessage::controllerEvent (16, 1, 127), 300);
    queue->push (midi);

    const auto messages = drain (*queue);
    ASSERT_EQ (messages.size(), 2u);
    EXPECT_TRUE (messages[0].isNoteOn());
    EXPECT_EQ (messages[0].getChannel(), 3);
    EXPECT_EQ (messages[0].getNoteNumber(), 72);
    EXPECT_EQ (messages[0].getVelocity(), 90);
    EXPECT_EQ (messages[0].getTimeStamp(), 17.0);
    EXPECT_TRUE (messages[1].isControllerOfType (1));
    EXPECT_EQ (messages[1].getTimeStamp(), 300.0);
}

TEST (MidiMessageFifo, AFloodFillsTheQueueAndDropsTheRest)
{
    auto queue = std::make_unique<MidiMessageFifo>();
    queue->push (noteOns (20000));
    EXPECT_EQ (queue->fifo.getNumReady(), MidiMessageFifo::capacity - 1);

    // A full queue takes nothing more until the reader has made room.
    queue->push (noteOns (5));
    EXPECT_EQ (queue->fifo.getNumReady(), MidiMessageFifo::capacity - 1);

    const auto messages = drain (*queue);
    ASSERT_EQ (messages.size(), (size_t) MidiMessageFifo::capacity - 1);
    EXPECT_EQ (messages.front().getTimeStamp(), 0.0);
    // Numbering starts at 0 and the first capacity - 1 notes got in, so the last one kept is
    // number capacity - 2. The late arrivals are lost, not the oldest.
    EXPECT_EQ (messages.back().getTimeStamp(), (double) MidiMessageFifo::capacity - 2);
    EXPECT_EQ (messages.back().getNoteNumber(), (MidiMessageFifo::capacity - 2) % 128);

    queue->push (noteOns (3));
    EXPECT_EQ (drain (*queue).size(), 3u);
}

TEST (MidiMessageFifo, ASlotReusedForShorterOrLongerMessagesKeepsTheirBytes)
{
    // Each round passes through every slot, so slot 0 holds in turn a long,
    // a short and a longer system-exclusive message. A leak of the earlier
    // bytes shows in the sanitiser build.
    auto queue = std::make_unique<MidiMessageFifo>();
    const juce::MidiMessage sequence[] = { sysex (40, 0x11), juce::MidiMessage::noteOn (1, 60, (juce::uint8) 70), sysex (200, 0x22), sysex (10, 0x33) };

    for (const auto& expected : sequence)
    {
        juce::MidiBuffer one;
        one.addEvent (expected, 0);
        queue->push (one);

        const auto messages = drain (*queue);
        ASSERT_EQ (messages.size(), 1u);
        ASSERT_EQ (messages[0].getRawDataSize(), expected.getRawDataSize());
        EXPECT_EQ (std::memcmp (messages[0].getRawData(), expected.getRawData(), (size_t) expected.getRawDataSize()), 0);

        // Walk the positions round to the same slot for the next message.
        for (int i = 1; i < MidiMessageFifo::capacity; i += 1000)
        {
            // The batches add up to capacity - 1, and with the message under test that is one full
            // lap. If capacity were 2500, they would be 1000, 1000 and 499. Draining after each
            // batch keeps the queue from filling up and dropping notes, which would end the lap at
            // the wrong slot.
            queue->push (noteOns (juce::jmin (1000, MidiMessageFifo::capacity - i)));
            drain (*queue);
        }
    }
}

TEST (MidiMessageFifo, ReadsTheOldestFirstAcrossTheWrapAndDiscardsUnread)
{
    auto queue = std::make_unique<MidiMessageFifo>();
    queue->push (noteOns (MidiMessageFifo::capacity - 10));
    drain (*queue);

    // Twenty messages from ten slots before the end of the storage.
    queue->push (noteOns (20));

    std::vector<juce::MidiMessage> taken (20);
    ASSERT_EQ (queue->read (taken.data(), 5), 5);
    EXPECT_EQ (queue->getNumReady(), 15);
    // The request for 100 is cut to the 15 waiting, which is also the room left in taken. Five of
    // them lie before the end of the storage and ten after it.
    ASSERT_EQ (queue->read (taken.data() + 5, 100), 15);
    EXPECT_EQ (queue->getNumReady(), 0);

    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (taken[(size_t) i].getTimeStamp(), (double) i) << i;

    EXPECT_EQ (queue->read (taken.data(), 0), 0);
    queue->push (noteOns (3));
    queue->discardReady();
    EXPECT_EQ (queue->getNumReady(), 0);
    EXPECT_EQ (queue->read (taken.data(), 20), 0);
}
