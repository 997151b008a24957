/*
 * Follows the notes played on the editor's comb from pendingUiNotes into the audio.
 * addPendingUiNote stores a note with a time stamp in place of a sample position; a later block
 * takes the waiting notes through mergePendingUiNotes, spreads them over its length and empties
 * the buffer. pendingUiNotesLock guards the buffer between the two threads, and a block that
 * cannot get it goes on without the notes and leaves them waiting. Stamps are 32-bit counter
 * values kept as int, so ages and distances have to be taken modulo 2^32.
 */
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <thread>

namespace
{
struct Placed
{
    int position;
    int note;
};

/** Stamps comb notes (note i gets stamps[i]) and merges them into a block of
    numSamples that already holds one host note at sample 0. */
std::vector<Placed> merge (const std::vector<uint32_t>& stamps, int numSamples)
{
    auto processor = processortest::makePrepared();
    {
        const juce::ScopedLock lock (processor->pendingUiNotesLock);
        // The cast to int makes stamps past the sign change negative, and juce::MidiBuffer sorts
        // by that int. The buffer's order may therefore differ from the order of the clicks, and
        // its first event is not necessarily the oldest.
        for (size_t i = 0; i < stamps.size(); ++i)
            processor->pendingUiNotes.addEvent (juce::MidiMessage::noteOn (1, 40 + (int) i, (juce::uint8) 70),
                                                (int) stamps[i]);
    }

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (2, 100, (juce::uint8) 1), 0);
    processor->mergePendingUiNotes (midi, numSamples);
    EXPECT_TRUE (processor->pendingUiNotes.isEmpty());

    std::vector<Placed> placed;
    for (const auto event : midi)
        if (event.getMessage().getChannel() == 1)
            placed.push_back ({ event.samplePosition, event.getMessage().getNoteNumber() });

    EXPECT_EQ (midi.getFirstEventTime(), 0);
    EXPECT_EQ (midi.cbegin().operator*().getMessage().getChannel(), 2) << "host events stay first";
    return placed;
}
} // namespace

TEST (PendingUiNotes, AreSpreadOverTheBlockByTheirStamps)
{
    const uint32_t t = 123456;
    // Forty below the largest int, so that stamps 50 and 100 later turn negative as int.
    const uint32_t nearSignChange = (uint32_t) std::numeric_limits<int32_t>::max() - 40;

    struct Case
    {
        std::vector<uint32_t> stamps;
        int numSamples;
        std::vector<Placed> expected;
    };

    // The positions fit round(offset · numSamples / (span + 1)), held to the last sample. An
    // offset of 100 in 512 samples gives 100 · 512 / 101 = 506.9, so 507; 50 of 100 in 256 samples
    // gives 126.7, so 127. In a block of one sample, 1000 / 1001 rounds to 1 and is held at 0. At
    // the unsigned wrap, 0xffffffc0 + 100 becomes 36, yet the distance is still 100.
    const Case cases[] = {
        { { t }, 512, { { 0, 40 } } },
        { { t, t + 100 }, 512, { { 0, 40 }, { 507, 41 } } },
        { { t, t + 50, t + 100 }, 256, { { 0, 40 }, { 127, 41 }, { 253, 42 } } },
        { { t, t }, 512, { { 0, 40 }, { 0, 41 } } },
        { { t, t + 1000 }, 1, { { 0, 40 }, { 0, 41 } } },
        // The counter passes the int sign change between the two clicks.
        { { nearSignChange, nearSignChange + 100 }, 512, { { 0, 40 }, { 507, 41 } } },
        { { nearSignChange, nearSignChange + 50, nearSignChange + 100 }, 256, { { 0, 40 }, { 127, 41 }, { 253, 42 } } },
        // ... and at the unsigned wrap.
        { { 0xffffffc0u, 0xffffffc0u + 100 }, 512, { { 0, 40 }, { 507, 41 } } },
    };

    for (const auto& c : cases)
    {
        const auto placed = merge (c.stamps, c.numSamples);
        ASSERT_EQ (placed.size(), c.expected.size());

        for (size_t i = 0; i < placed.size(); ++i)
        {
            EXPECT_EQ (placed[i].position, c.expected[i].position) << "stamp " << c.stamps[i];
            EXPECT_EQ (placed[i].note, c.expected[i].note) << "stamp " << c.stamps[i];
        }
    }
}

TEST (PendingUiNotes, AreDroppedByPreparationAndRelease)
{
    auto processor = processortest::makePrepared();
    const auto addNote = [&]
    {
        const juce::ScopedLock lock (processor->pendingUiNotesLock);
        processor->pendingUiNotes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 70), 5);
    };

    addNote();
    processor->releaseResources();
    EXPECT_TRUE (processor->pendingUiNotes.isEmpty());

    // Added again, because release has already emptied the buffer and preparation would have
    // nothing to drop.
    addNote();
    processor->prepareToPlay (44100.0, 512);
    EXPECT_TRUE (processor->pendingUiNotes.isEmpty());
}

TEST (PendingUiNotes, ArePlayedButNotEchoedToTheEditorQueue)
{
    auto processor = processortest::makePrepared();
    {
        const juce::ScopedLock lock (processor->pendingUiNotesLock);
        processor->pendingUiNotes.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 70), 77);
    }

    processortest::render (*processor, 512, 512, { processortest::noteOn (10, 60) });
    EXPECT_EQ (processor->guiMidiFifo.fifo.getNumReady(), 1);
    EXPECT_EQ (processortest::countActiveVoices (*processor), 2);
}

TEST (PendingUiNotes, ABlockDoesNotWaitWhileTheEditorHoldsTheLockAndPlaysTheNotesNextBlock)
{
    auto processor = processortest::makePrepared();

    // The editor, on a thread of its own, adds a note and keeps the lock
    // until the test lets it go.
    juce::WaitableEvent editorHoldsLock, editorMayRelease, blockRendered;
    std::thread editor ([&]
    {
        const juce::ScopedLock lock (processor->pendingUiNotesLock);
        processor->pendingUiNotes.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 70), 1000);
        editorHoldsLock.signal();
        editorMayRelease.wait();
    });

    ASSERT_TRUE (editorHoldsLock.wait (10000));

    // A block that waited for the lock would still be inside processBlock
    // when the wait times out; the editor is then let go, so the test ends.
    juce::AudioBuffer<float> block (2, 512);
    std::thread audio ([&]
    {
        juce::MidiBuffer midi;
        processor->processBlock (block, midi);
        blockRendered.signal();
    });

    // The result is taken before the editor is let go, as a block that finishes only afterwards
    // must count as having waited. The signal comes before both joins; otherwise the editor would
    // never end, nor would a block stuck on its lock.
    const bool renderedWhileHeld = blockRendered.wait (5000);
    editorMayRelease.signal();
    audio.join();
    editor.join();

    EXPECT_TRUE (renderedWhileHeld) << "the audio thread waited for the editor's lock";
    // The first block found the lock taken, so it played nothing and left the note in the buffer;
    // the render below, with the lock free, picks it up.
    EXPECT_EQ (processortest::countActiveVoices (*processor), 0);
    EXPECT_EQ (processor->pendingUiNotes.getNumEvents(), 1) << "the note waits for the next block";

    processortest::render (*processor, 512, 512);
    EXPECT_TRUE (processor->pendingUiNotes.isEmpty());
    EXPECT_EQ (processortest::countActiveVoices (*processor), 1);
}

TEST (PendingUiNotes, ANewCombNoteDropsTheNotesOlderThanTheirLifetime)
{
    const uint32_t lifetime = LulloAudioProcessor::pendingNoteLifetimeMs;

    // A note exactly one lifetime old stays, and one a single unit older goes. Across the wrap,
    // 100 - (0xffffffff - 200) is 301 modulo 2^32, and across the sign change the distance is 310;
    // both are young enough to stay.
    struct Case
    {
        uint32_t now;
        uint32_t olderStamp;
        bool olderKept;
    };

    // The distance is taken modulo 2^32, as the spread over a block takes it.
    const Case cases[] = {
        { 100000, 100000 - lifetime, true },
        { 100000, 100000 - lifetime - 1, false },
        { 100000, 100000 - 2000, false },
        { 100, 0xffffffffu - 200, true },                            // across the counter's wrap
        { 100, 0xffffffffu - lifetime, false },
        { 0x80000000u + 10, 0x80000000u - 300, true },               // across the int sign change
        { 0x80000000u + 10, 0x80000000u - lifetime, false },
    };

    for (const auto& c : cases)
    {
        auto processor = processortest::makePrepared();
        {
            const juce::ScopedLock lock (processor->pendingUiNotesLock);
            processor->pendingUiNotes.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 70), (int) c.olderStamp);
        }

        processor->addPendingUiNote (juce::MidiMessage::noteOn (1, 41, (juce::uint8) 70), c.now);

        const juce::ScopedLock lock (processor->pendingUiNotesLock);
        std::vector<int> notes;
        for (const auto event : processor->pendingUiNotes)
        {
            notes.push_back (event.getMessage().getNoteNumber());
            if (event.getMessage().getNoteNumber() == 41)
            {
                EXPECT_EQ ((uint32_t) event.samplePosition, c.now);
            }
        }
        // The buffer orders by the signed stamp, so across the sign change the newer note comes
        // first; sorting makes the comparison independent of that.
        std::sort (notes.begin(), notes.end());

        const auto expected = c.olderKept ? std::vector<int> { 40, 41 } : std::vector<int> { 41 };
        EXPECT_EQ (notes, expected) << "now " << c.now << ", older stamp " << c.olderStamp;
    }
}
