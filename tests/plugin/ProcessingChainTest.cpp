/*
 * Runs blocks through a processor and checks what comes out: the volume ramp, mod wheel,
 * character, unusual rates and block sizes, the editor queue and room switching. makePrepared
 * supplies a processor ready to play, setParameter changes a parameter, and render feeds timed
 * messages in blocks of a given length. The tests render after changing a parameter and before
 * reading its effect. Several compare two processors fed the same notes, which relies on rendering
 * being repeatable from the same starting state.
 */
#include "ProcessorTestHelpers.h"

#include "core/engine/LulloVoice.h"
#include "tests/support/MemoryBound.h"
#include "tests/support/ScopedDataRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

using namespace processortest;

namespace
{
/** The gain the chain applied on every sample: its output over what the
    synthesiser alone renders for the same notes. Room Mix is 0, so the room
    adds nothing. Samples where the voices are too quiet to divide are NaN. */
std::vector<float> appliedGains (const std::vector<int>& blockSizes, const std::vector<float>& volumes)
{
    const int largest = *std::max_element (blockSizes.begin(), blockSizes.end());
    auto chain = makePrepared (44100.0, largest);
    // Only the synthesiser of this one is run. Both processors start from the same state and get
    // the same notes, so dividing the two outputs leaves the gain.
    auto dryOnly = makePrepared (44100.0, largest);
    std::vector<float> gains;

    for (size_t b = 0; b < blockSizes.size(); ++b)
    {
        const int n = blockSizes[b];
        juce::AudioBuffer<float> wet (2, n), dry (2, n);
        juce::MidiBuffer midi;

        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 72, 1.0f), 0);

        setParameter (*chain, volumeParameter, volumes[b]);
        // dry must be cleared because the synthesiser adds to what the buffer holds, whereas wet
        // stays uninitialised and has to be overwritten by the chain. The dry render reads the
        // MIDI first, since processBlock takes the buffer by non-const reference and may change
        // it.
        dry.clear();
        dryOnly->synth.renderNextBlock (dry, midi, 0, n);
        chain->processBlock (wet, midi);

        for (int j = 0; j < n; ++j)
        {
            const float d = dry.getSample (0, j);
            gains.push_back (std::abs (d) > 1e-4f ? wet.getSample (0, j) / d : std::numeric_limits<float>::quiet_NaN());
        }
    }

    return gains;
}

void expectGain (const std::vector<float>& gains, int index, float expected)
{
    // Passes over NaN samples without a word, which is why the ramp test counts the samples it
    // really compared.
    if (! std::isnan (gains[(size_t) index]))
    {
        EXPECT_NEAR (gains[(size_t) index], expected, 2e-5f) << "sample " << index;
    }
}
} // namespace

TEST (ProcessingChain, OutputGainRampsOverTheBlockOrAtMost128Samples)
{
    // Construction leaves the volume ramp at 0.5, the default Volume asks for
    // 0.7: the first block ramps between them.
    struct Case { int blockSize; int rampLength; };
    for (const auto& c : { Case { 64, 64 }, Case { 512, 128 }, Case { 100, 100 } })
    {
        const auto gains = appliedGains ({ c.blockSize, c.blockSize }, { 0.5f, 0.5f });
        int checked = 0;

        for (int j = 0; j < 2 * c.blockSize; ++j)
        {
            // The ramp reaches its target on its last sample: over 64 samples, the first has 0.5 +
            // 0.2 / 64 = 0.503125 and the 64th has 0.7. A block of 512 still ramps over 128
            // samples and holds 0.7 from there on.
            const float expected = j < c.rampLength ? 0.5f + 0.2f * (float) (j + 1) / (float) c.rampLength : 0.7f;
            expectGain (gains, j, expected);
            checked += std::isnan (gains[(size_t) j]) ? 0 : 1;
        }

        EXPECT_GT (checked, c.blockSize) << c.blockSize;
    }

    // A change between two blocks of 64 spans the second block exactly.
    const auto gains = appliedGains ({ 64, 64 }, { 0.5f, 0.25f });
    expectGain (gains, 63, 0.7f);
    // Volume 0.25 is half of 0.5 and so asks for 0.35. Sample 95 is the 32nd of the second block,
    // halfway down: 0.7 - 0.175 = 0.525.
    expectGain (gains, 64 + 31, 0.7f - 0.35f * 32.0f / 64.0f);
    expectGain (gains, 127, 0.35f);
}

TEST (ProcessingChain, ModWheelTakesTheBlocksLastControllerOne)
{
    struct Case { std::vector<juce::MidiMessage> events; double expected; };
    // The later of two events wins even on another channel, and its 32 becomes 32 / 127.
    // Controller 7 or a block without events leaves the wheel at the 0.25 set below.
    const Case cases[] = {
        { { juce::MidiMessage::controllerEvent (16, 1, 127) }, 1.0 },
        { { juce::MidiMessage::controllerEvent (1, 1, 64), juce::MidiMessage::controllerEvent (2, 1, 32) }, 32.0 / 127.0 },
        { { juce::MidiMessage::controllerEvent (1, 7, 100) }, 0.25 },
        { {}, 0.25 },
    };

    for (const auto& c : cases)
    {
        auto processor = makePrepared();
        processor->synth.modWheel = 0.25;
        std::vector<TimedMessage> messages;
        for (const auto& event : c.events)
            messages.push_back ({ (int) messages.size(), event });

        render (*processor, 64, 64, messages);
        EXPECT_DOUBLE_EQ (processor->synth.modWheel, c.expected);
    }
}

TEST (ProcessingChain, CharacterReachesEveryVoiceAndIsLatchedAtNoteStart)
{
    auto processor = makePrepared();
    const auto voice = [&] (int i) { return static_cast<LulloVoice*> (processor->synth.getVoice (i)); };

    setParameter (*processor, characterParameter, 0.0f);
    render (*processor, 64, 64);
    for (int i = 0; i < LulloAudioProcessor::numVoices; ++i)
        EXPECT_TRUE (voice (i)->reversePlayback) << i;

    setParameter (*processor, characterParameter, 1.0f / 3.0f);
    render (*processor, 64, 64, { noteOn (0, 72) });
    EXPECT_FALSE (voice (5)->reversePlayback);
    EXPECT_FLOAT_EQ (voice (0)->characterAmount, 1.0f);
    EXPECT_EQ (voice (0)->characterDetune, 0.0f);
    // The detune fits 0.12 times the voice spread: voice 0 has spread 0, and voices 16 and 49 have
    // plus and minus 0.99887, giving plus and minus 0.1199.
    EXPECT_NEAR (voice (16)->characterDetune, 0.1199f, 1e-4f);
    EXPECT_NEAR (voice (49)->characterDetune, -0.1199f, 1e-4f);

    // Switching to Modern reaches the fields at once and the playing note
    // keeps its Antique setting; the next note takes Modern.
    setParameter (*processor, characterParameter, 1.0f);
    render (*processor, 64, 64, { noteOn (10, 80) });

    int antique = 0, modern = 0;
    for (int i = 0; i < LulloAudioProcessor::numVoices; ++i)
    {
        // characterAmount holds the setting for notes to come and is already 0 in each voice;
        // playingAmount is what a voice took when its note began, 1 for note 72 and 0 for note 80.
        EXPECT_EQ (voice (i)->characterAmount, 0.0f);
        if (voice (i)->isPlayingChannel (1) && voice (i)->getCurrentlyPlayingNote() == 72)
            antique += voice (i)->inspect().playingAmount == 1.0f ? 1 : 0;
        if (voice (i)->getCurrentlyPlayingNote() == 80)
            modern += voice (i)->inspect().playingAmount == 0.0f ? 1 : 0;
    }
    EXPECT_EQ (antique, 1);
    EXPECT_EQ (modern, 1);
}

TEST (ProcessingChain, PreparationRaisesLowRatesTo44100)
{
    struct Case { double hostRate; double rate; int fadeLength; };
    // The fade lengths fit 1.3 · rate - 1, taken from the raised rate: 44100 gives 57329 and 48000
    // gives 62399.
    for (const auto& c : { Case { 22050.0, 44100.0, 57329 }, Case { 48000.0, 48000.0, 62399 },
                           Case { 192000.0, 192000.0, 249599 } })
    {
        auto processor = makePrepared (c.hostRate, 512);
        auto* voice = static_cast<LulloVoice*> (processor->synth.getVoice (65));
        EXPECT_EQ (voice->getSampleRate(), c.rate);
        EXPECT_EQ (voice->inspect().resonatorSampleRate, (float) c.rate);
        EXPECT_EQ (voice->inspect().fadeLength, c.fadeLength);
        EXPECT_TRUE (allFinite (render (*processor, 2048, 512, { noteOn (0, 40) })));
    }
}

namespace
{
// What preparing and playing may take at most, resident, and the address
// space a fault may reach for before it fails; both far below the gigabytes
// an unbounded preparation takes, and far above what a sound one needs.
constexpr size_t residentBound = 400u << 20;
constexpr size_t addressSpaceBudget = 2048u << 20;

// Silence means exactly zero: a channel's minimum and maximum both have to be 0, so a constant
// offset fails. A buffer without channels or samples counts as silent.
bool isSilent (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        if (buffer.findMinMax (channel, 0, buffer.getNumSamples()) != juce::Range<float>())
            return false;
    return true;
}
} // namespace

TEST (ProcessingChain, RatesAreRaisedToTheLowestOrLeftUnusedAboveTheHighest)
{
    ScopedDataRoot dataRoot;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // 0 means a usable rate: the rate used, or 0 for silence.
    struct Case { double hostRate; double rate; };
    // Finite rates below 44100 are raised, 768000 is still used and 768001 is refused. Negative
    // infinity is refused as well, not raised like -1.
    const Case cases[] = {
        { 0.0, 44100.0 }, { -1.0, 44100.0 }, { 768000.0, 768000.0 },
        { nan, 0.0 }, { inf, 0.0 }, { -inf, 0.0 }, { 1e9, 0.0 }, { 768001.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        LulloAudioProcessor processor;
        // Taken before preparation and read after it, so preparation must reuse the voice objects
        // rather than replace them.
        const auto* voice = static_cast<LulloVoice*> (processor.synth.getVoice (0));
        juce::AudioBuffer<float> output;
        {
            ScopedMemoryBound bound (addressSpaceBudget);
            processor.setRateAndBufferSizeDetails (c.hostRate, 512);
            processor.prepareToPlay (c.hostRate, 512);
            output = render (processor, 4096, 512, { noteOn (0, 60) });
            EXPECT_LT (bound.peakResidentGrowth(), residentBound) << c.hostRate;
        }

        if (c.rate > 0.0)
        {
            EXPECT_EQ (voice->getSampleRate(), c.rate) << c.hostRate;
            EXPECT_FALSE (isSilent (output)) << c.hostRate;
            continue;
        }

        EXPECT_TRUE (isSilent (output)) << c.hostRate;

        // Plays once the host offers a usable rate.
        processor.prepareToPlay (48000.0, 512);
        EXPECT_EQ (voice->getSampleRate(), 48000.0);
        EXPECT_FALSE (isSilent (render (processor, 4096, 512, { noteOn (0, 60) }))) << c.hostRate;
    }
}

TEST (ProcessingChain, AnAbsurdBlockSizePreparesForSectionsAndPlaysLikeTheLargestSection)
{
    ScopedDataRoot dataRoot;
    const std::vector<TimedMessage> notes { noteOn (0, 60), noteOn (9000, 67), noteOn (20000, 72) };
    const int blockSize = 3 * LulloAudioProcessor::maxSectionSize + 100;

    auto largestSection = makePrepared (44100.0, LulloAudioProcessor::maxSectionSize);
    const auto expected = render (*largestSection, 2 * blockSize, blockSize, notes);

    LulloAudioProcessor processor;
    juce::AudioBuffer<float> output;
    {
        ScopedMemoryBound bound (addressSpaceBudget);
        // 2^30 float samples would take 4 GiB for a single channel, well past the bound, so
        // buffers sized by the announced length would fail here.
        processor.setRateAndBufferSizeDetails (44100.0, 1 << 30);
        processor.prepareToPlay (44100.0, 1 << 30);
        output = render (processor, 2 * blockSize, blockSize, notes);
        EXPECT_LT (bound.peakResidentGrowth(), residentBound);
    }

    EXPECT_EQ (processor.reverbBufferSize, LulloAudioProcessor::reverbBufferSamples);
    EXPECT_FALSE (isSilent (output));

    // Exact equality can be asked because both processors cut the blocks at the same places; the
    // next test has different cuts and allows 1e-6.
    for (int channel = 0; channel < 2; ++channel)
        for (int j = 0; j < output.getNumSamples(); ++j)
            ASSERT_EQ (output.getSample (channel, j), expected.getSample (channel, j)) << channel << ", " << j;
}

TEST (ProcessingChain, ABlockLongerThanAnnouncedPlaysInSectionsLikeAPreparedOne)
{
    // Events late in the block must play once, in their own section.
    const std::vector<TimedMessage> notes { noteOn (0, 60), noteOn (700, 67), noteOn (999, 72) };

    auto announced = makePrepared (44100.0, 1000);
    auto oversized = makePrepared (44100.0, 64);
    const auto expected = render (*announced, 1000, 1000, notes);
    const auto output = render (*oversized, 1000, 1000, notes);

    // Three active voices show that no event was repeated or lost between sections. With sections
    // of 64, note 700 falls at offset 60 of the one from 640 to 703, and 999 at offset 39 of the
    // last, which starts at 960.
    EXPECT_EQ (countActiveVoices (*oversized), 3);
    // The gain ramp has to follow the whole block of 1000 and so take 128 samples; one fitted to a
    // section of 64 would reach 0.7 too early and differ here.
    for (int j = 0; j < 1000; ++j)
        ASSERT_NEAR (output.getSample (1, j), expected.getSample (1, j), 1e-6f) << j;
}

TEST (ProcessingChain, AnEmptyBlockLeavesCombNotesWaitingForTheNextBlock)
{
    auto processor = makePrepared();
    {
        const juce::ScopedLock lock (processor->pendingUiNotesLock);
        processor->pendingUiNotes.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 70), 1000);
    }

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor->processBlock (empty, midi);
    // Without samples there is no position to place the note at, so it must stay in the buffer
    // instead of being taken out and lost.
    EXPECT_EQ (processor->pendingUiNotes.getNumEvents(), 1);
    EXPECT_EQ (countActiveVoices (*processor), 0);

    const auto output = render (*processor, 64, 64);
    EXPECT_TRUE (processor->pendingUiNotes.isEmpty());
    EXPECT_EQ (countActiveVoices (*processor), 1);
    EXPECT_TRUE (allFinite (output));
    EXPECT_GT (output.getMagnitude (0, 64), 0.0f);
}

TEST (ProcessingChain, NanOrOutOfRangeParametersKeepTheOutputFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    for (const float value : { nan, inf, -inf, -5.0f, 7.0f })
    {
        auto processor = makePrepared();
        for (int i = 0; i < numParameters; ++i)
            setParameter (*processor, (ParameterIndex) i, value);

        const auto output = render (*processor, 4096, 512, { noteOn (0, 50), noteOn (100, 90) });
        EXPECT_TRUE (allFinite (output)) << value;
    }
}

TEST (ProcessingChain, AMidiFloodFillsTheEditorQueueAndStillRenders)
{
    auto processor = makePrepared();
    std::vector<TimedMessage> flood;
    // About 39 events fall on each of the 512 samples, more in total than the queue holds. The
    // surplus is dropped for the editor while the block still renders.
    for (int i = 0; i < 20000; ++i)
        flood.push_back ({ i % 512, juce::MidiMessage::controllerEvent (1, 1, i % 128) });

    const auto output = render (*processor, 512, 512, flood);
    EXPECT_EQ (processor->guiMidiFifo.fifo.getNumReady(), MidiMessageFifo::capacity - 1);
    EXPECT_TRUE (allFinite (output));
}

TEST (ProcessingChain, LongMessagesReachTheEditorQueueAndTheVoicesAsEmptySysEx)
{
    const auto sysex = [] (int numDataBytes)
    {
        std::vector<juce::uint8> data ((size_t) numDataBytes, 0x11);
        return juce::MidiMessage::createSysExMessage (data.data(), numDataBytes);
    };

    auto processor = makePrepared();
    const auto played = juce::MidiMessage::noteOn (2, 64, (juce::uint8) 90);
    const auto wheel = juce::MidiMessage::controllerEvent (2, 1, 100);
    const auto clock = juce::MidiMessage::midiClock();
    const juce::MidiMessage emptySysEx (0xf0, 0xf7);

    // createSysExMessage adds two framing bytes, so sysex (2) has 4 and is just longer than the
    // three-byte note and wheel messages that pass unchanged. Positions rise by 10, which lets the
    // time stamps show that the replacements kept their places.
    render (*processor, 512, 512, { { 0, sysex (300) }, { 10, played }, { 20, sysex (2) },
                                    { 30, wheel }, { 40, sysex (6) }, { 50, clock } });

    std::vector<juce::MidiMessage> queued ((size_t) processor->guiMidiFifo.getNumReady());
    queued.resize ((size_t) processor->guiMidiFifo.read (queued.data(), (int) queued.size()));

    const juce::MidiMessage expected[] = { emptySysEx, played, emptySysEx, wheel, emptySysEx, clock };
    ASSERT_EQ (queued.size(), std::size (expected));

    for (size_t i = 0; i < queued.size(); ++i)
    {
        EXPECT_EQ (queued[i].getDescription(), expected[i].getDescription()) << i;
        EXPECT_EQ (queued[i].getTimeStamp(), 10.0 * (double) i) << i;
        EXPECT_LE (queued[i].getRawDataSize(), 3) << i;
    }

    EXPECT_EQ (countActiveVoices (*processor), 1);
    EXPECT_EQ (processor->synth.modWheel, 100.0 / 127.0);
}

TEST (ProcessingChain, ALongMessageStillDividesTheBlockWhereItStood)
{
    // The synthesiser renders up to each event and takes the events that
    // follow within 32 samples at once: a note just after a message starts
    // on that message's sample. A long message in place of a one-byte one
    // must move the note the same way.
    std::vector<juce::uint8> data (100, 0x22);
    const auto renderAfter = [] (const juce::MidiMessage& first)
    {
        auto processor = makePrepared();
        // The note at 33 is 24 samples after the message at 9, under the limit of 32, so it starts
        // at sample 9. Were the long message simply removed, the note would start at 33 and the
        // outputs would differ.
        return render (*processor, 2048, 512, { { 9, first }, { 33, juce::MidiMessage::noteOn (1, 70, 0.9f) } });
    };

    const auto afterLong = renderAfter (juce::MidiMessage::createSysExMessage (data.data(), (int) data.size()));
    const auto afterShort = renderAfter (juce::MidiMessage (0xfe));

    for (int j = 0; j < 2048; ++j)
        ASSERT_EQ (afterLong.getSample (0, j), afterShort.getSample (0, j)) << j;

    EXPECT_GT (afterLong.getMagnitude (0, 0, 2048), 0.0f);
}

TEST (ProcessingChain, SwitchingRoomCutsTheOldTailAndStartsFromSilence)
{
    // The run without a switch shows that a tail above 1e-4 exists at this point; without it,
    // silence after the switch would prove nothing.
    for (const bool switchRoom : { false, true })
    {
        auto processor = makePrepared();
        setParameter (*processor, roomMixParameter, 1.0f);
        render (*processor, 4096, 512, { noteOn (0, 60) });
        // Channel 0 means every channel, and false stops the voices without a release, so what
        // remains to be heard is the room's tail alone.
        processor->synth.allNotesOff (0, false);

        setParameter (*processor, roomParameter, switchRoom ? 1.0f : 0.0f);
        const auto after = render (*processor, 512, 512);

        EXPECT_EQ (processor->currentRoom, switchRoom ? 1 : 0);
        EXPECT_EQ (processor->getLatencySamples(), 0);

        if (switchRoom)
            EXPECT_EQ (after.getMagnitude (0, 512), 0.0f);
        else
            EXPECT_GT (after.getMagnitude (0, 512), 1e-4f);
    }
}
