/*
 * Checks how a stored preset of fractions turns into engine settings, and how the plugin processor
 * prepares and feeds its reverb. The preset tests pack floats into bytes, hand them to
 * applyReverbPreset and read the result back through ReverbInspector, which looks into a live
 * engine. Ramped settings are compared by their target, since no audio has moved them yet, and
 * settings that wait for a block start by their value. The processor tests go through
 * prepareToPlay and processBlock instead, so there the order of layout, preparation and rendering
 * matters.
 */
#include "core/plugin/LulloAudioProcessor.h"
#include "reverb/AlgorithmicReverb.h"
#include "reverb/ReverbInspector.h"
#include "reverb/ReverbParameterTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace
{
/** A preset in the stored format: magic, version bytes, size, 26 values, padding. */
std::vector<char> makePreset (const std::array<float, numReverbParameters>& values)
{
    // The values take bytes 16 to 119 (26 times 4 is 104 bytes), which leaves 17 zero bytes at the
    // end.
    std::vector<char> bytes (137, 0);
    std::memcpy (bytes.data(), "nraTks1L", 8);
    bytes[11] = 1;
    // 137 is above the range of a signed char, so the cast is there to keep its bit pattern, 0x89.
    bytes[12] = (char) 137;
    std::memcpy (bytes.data() + 16, values.data(), sizeof (float) * values.size());
    return bytes;
}

struct PresetReverb
{
    explicit PresetReverb (const std::vector<char>& preset)
    {
        // Runs after the member initialiser below has built the engine with settings of its own,
        // so a value the preset does not change still shows what construction gave it.
        applyReverbPreset (reverb, preset.data(), preset.size());
    }

    AlgorithmicReverb reverb { 0.01f, 1.3f, 0.8f, 0.7f, 0.2f };
};
} // namespace

TEST (ReverbPreset, BuiltInPresetReachesTheEngineScaled)
{
    // Construction alone applies the built-in preset: nothing is called on the processor before
    // its settings are read.
    LulloAudioProcessor processor;
    const ReverbInspector r (processor.reverb);

    EXPECT_FLOAT_EQ (r.preDelayMs().target, 20.0f);
    EXPECT_FALSE (r.preEqBypassed());
    EXPECT_EQ (r.preEqType().value, highPassEq);
    EXPECT_FLOAT_EQ (r.preEqFrequency().value, 242.19823f);
    EXPECT_FLOAT_EQ (r.preEqQ().value, 2.173073f);
    EXPECT_FLOAT_EQ (r.preEqGainDb().value, -12.717949f);
    EXPECT_FALSE (r.postEqBypassed());
    EXPECT_EQ (r.postEqType().value, highShelfEq);
    EXPECT_FLOAT_EQ (r.postEqFrequency().value, 2747.962f);
    EXPECT_FLOAT_EQ (r.postEqQ().value, 1.1679487f);
    EXPECT_FLOAT_EQ (r.postEqGainDb().value, -7.794897f);
    EXPECT_FLOAT_EQ (r.decayTime().target, 12.088434f);
    EXPECT_FLOAT_EQ (r.damping().target, 2432.7043f);
    EXPECT_FLOAT_EQ (r.diffusion().target, 1.0f);
    EXPECT_FLOAT_EQ (r.spread().target, 1.0f);
    EXPECT_FLOAT_EQ (r.modulationRate().target, 0.25187442f);
    EXPECT_FLOAT_EQ (r.modulationDepth().target, 0.79749966f);
    EXPECT_EQ (r.reverbType().value, roomTypeOne);
    EXPECT_FLOAT_EQ (r.earlyLateMix().target, 0.83124983f);
    EXPECT_EQ (processor.reverb.sampleRate, 0.0f) << "set, not prepared";
}

TEST (ReverbPreset, TypeFieldsRoundAsStored)
{
    struct Case { float stored; int eqType; };
    // The stored fraction is multiplied by 4 and rounded to the nearest whole number, halves going
    // to the even one: 0.125 gives 0.5 and type 0, 0.375 gives 1.5 and type 2, 0.625 gives 2.5 and
    // type 2. Rounding halves up would give 1, 2 and 3.
    const Case eqCases[] = { { 0.125f, 0 }, { 0.375f, 2 }, { 0.625f, 2 }, { 0.75f, 3 }, { 1.0f, 4 } };

    for (const auto& c : eqCases)
    {
        std::array<float, numReverbParameters> values {};
        values[2] = c.stored;
        values[7] = c.stored;
        PresetReverb preset (makePreset (values));
        EXPECT_EQ (ReverbInspector (preset.reverb).preEqType().value, c.eqType) << c.stored;
        EXPECT_EQ (ReverbInspector (preset.reverb).postEqType().value, c.eqType) << c.stored;
    }

    struct RoomCase { float stored; int room; };
    // Unlike the equaliser types, the room is cut off after multiplying by 2: 0.49 gives 0.98 and
    // room 0, 0.99 gives 1.98 and room 1, and the full 1.0 is needed for room 2.
    const RoomCase roomCases[] = { { 0.49f, 0 }, { 0.5f, 1 }, { 0.99f, 1 }, { 1.0f, 2 } };

    for (const auto& c : roomCases)
    {
        std::array<float, numReverbParameters> values {};
        values[17] = c.stored;
        PresetReverb preset (makePreset (values));
        EXPECT_EQ (ReverbInspector (preset.reverb).reverbType().value, c.room) << c.stored;
    }
}

TEST (ReverbPreset, BypassNeedsMoreThanHalf)
{
    // The second value lies just above 0.5 as a float, which pins the test as strictly greater:
    // 0.5 itself leaves the equaliser switched in.
    for (const float stored : { 0.5f, 0.5000001f })
    {
        std::array<float, numReverbParameters> values {};
        values[1] = stored;
        values[6] = stored;
        PresetReverb preset (makePreset (values));
        EXPECT_EQ (ReverbInspector (preset.reverb).preEqBypassed(), stored > 0.5f);
        EXPECT_EQ (ReverbInspector (preset.reverb).postEqBypassed(), stored > 0.5f);
    }
}

TEST (ReverbPreset, ShortOrOutOfRangeDataIsScaledWithoutClamping)
{
    std::array<float, numReverbParameters> values {};
    values[0] = 0.5f;
    // Value 11, the decay, takes bytes 60 to 63. The cut to 62 bytes below leaves two of them, so
    // a partly present value has to count as absent.
    values[11] = 0.9f;
    auto preset = makePreset (values);

    // Cut in the middle of the decay value: it and everything after read as 0.
    preset.resize (16 + 11 * 4 + 2);
    PresetReverb shortPreset (preset);
    const ReverbInspector shortSettings (shortPreset.reverb);
    EXPECT_FLOAT_EQ (shortSettings.preDelayMs().target, 150.0f);
    EXPECT_EQ (shortSettings.decayTime().target, 0.0f);
    // A stored 0 means the lower end of the range, which need not be 0: it is 20 for the damping
    // and 0.05 for the modulation rate.
    EXPECT_FLOAT_EQ (shortSettings.damping().target, 20.0f);
    EXPECT_FLOAT_EQ (shortSettings.modulationRate().target, 0.05f);

    AlgorithmicReverb reverb { 0.01f, 1.3f, 0.8f, 0.7f, 0.2f };
    // Null data acts as a preset of zeros even when the size claims 137 bytes.
    applyReverbPreset (reverb, nullptr, 137);
    EXPECT_EQ (ReverbInspector (reverb).preDelayMs().target, 0.0f);

    // The pre-delay is the fraction times 300 ms, so 2.0 gives 600. The room value 7.0 gives 14,
    // which names no room, and the engine keeps the one it was built with.
    values[0] = 2.0f;
    values[17] = 7.0f;
    PresetReverb wild (makePreset (values));
    EXPECT_FLOAT_EQ (ReverbInspector (wild.reverb).preDelayMs().target, 600.0f);
    EXPECT_EQ (ReverbInspector (wild.reverb).reverbType().value, roomTypeOne) << "a room beyond the three is ignored";
}

TEST (ReverbPreset, TableRowsDescribeTheStoredValues)
{
    // Rows are looked up by position, so each row's own index has to match where it stands.
    for (int i = 0; i < numReverbParameters; ++i)
        EXPECT_EQ (reverbParameterTable[i].index, i);

    EXPECT_STREQ (reverbParameterTable[17].choiceNames[2], "Type Three");
    EXPECT_STREQ (reverbParameterTable[2].choiceNames[1], "LOW SHELF");
    EXPECT_FLOAT_EQ (reverbParameterTable[22].denormalise (0.8727268f), -12.218231f);
    EXPECT_FLOAT_EQ (reverbParameterTable[24].denormalise (0.027272727f), 22.790909f);
}

TEST (LulloAudioProcessorReverb, SendStartsSilentAndBuffersHoldTheLargestSection)
{
    LulloAudioProcessor processor;
    EXPECT_EQ (processor.spaceGain.current, 0.0f);
    EXPECT_EQ (processor.spaceGain.target, 0.0f);
    EXPECT_EQ (processor.reverbBufferSize, 65536);

    // A longer block plays in sections, so the buffers never grow.
    processor.prepareToPlay (48000.0, 70000);
    EXPECT_EQ (processor.reverbBufferSize, 65536);
    EXPECT_EQ (processor.reverb.sampleRate, 48000.0f);

    // The reverb's rate can differ from the host's: 192000 reaches it as 96000 and 22050 as 44100,
    // while 48000 above passes unchanged.
    processor.prepareToPlay (192000.0, 512);
    EXPECT_EQ (processor.reverb.sampleRate, 96000.0f);

    processor.prepareToPlay (22050.0, 512);
    EXPECT_EQ (processor.reverb.sampleRate, 44100.0f);
}

TEST (LulloAudioProcessorReverb, SpaceSendsTheMixIntoTheReverbAndPreparingAgainKeepsTheTail)
{
    LulloAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    // The full setting of 1.0 becomes a send gain of 0.72, checked below once blocks have run.
    processor.getParameters()[spaceParameter]->setValue (1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);

    // With the block above this makes 21 blocks, or 10752 frames, which leave a signal in the comb
    // line read below.
    for (int block = 0; block < 20; ++block)
        processor.processBlock (buffer, midi);

    EXPECT_FLOAT_EQ (processor.spaceGain.target, 0.72f);

    // A second preparation at the same rate keeps the reverb's lines.
    const DampedCombLine& firstComb = ReverbInspector (processor.reverb).combLeft (0);
    // Copied by value, because firstComb refers into the live reverb and would show the contents
    // after the second preparation.
    const Float4 before = firstComb.buffer[100];
    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (lane0 (firstComb.buffer[100]), lane0 (before));
    // Without this check an empty line would pass the comparison above as 0 equal to 0.
    EXPECT_NE (lane0 (before), 0.0f);
}

TEST (LulloAudioProcessorReverb, BackToStereoAfterMonoTheLeftEarlyTapsAreThoseOfAFreshInstance)
{
    // Same rate throughout, so preparation keeps the reverb as it is.
    const auto setLayout = [] (LulloAudioProcessor& processor, const juce::AudioChannelSet& channels)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (channels);
        // A failed ASSERT returns from this lambda only: the preparation is skipped, but the test
        // goes on.
        ASSERT_TRUE (processor.setBusesLayout (layout));
        processor.prepareToPlay (44100.0, 512);
    };

    const auto renderBlocks = [] (LulloAudioProcessor& processor)
    {
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 4; ++block)
            processor.processBlock (buffer, midi);
    };

    LulloAudioProcessor fresh, switched;
    setLayout (fresh, juce::AudioChannelSet::stereo());
    renderBlocks (fresh);

    // Mono rendering sets the left early taps as for no spread, so the last stereo pass has to
    // bring back the gains for the preset's spread of 1.
    for (const auto& channels : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
    {
        setLayout (switched, channels);
        renderBlocks (switched);
    }

    const MultiTapDelay& switchedEarly = ReverbInspector (switched.reverb).earlyLeft();
    const MultiTapDelay& freshEarly = ReverbInspector (fresh.reverb).earlyLeft();

    for (int row = 0; row < switchedEarly.tapRows; ++row)
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_EQ (switchedEarly.tapGains[row].v[lane], freshEarly.tapGains[row].v[lane]) << row;

    // With no rows the loop above would compare nothing and still pass.
    EXPECT_GT (switchedEarly.tapRows, 0);
}
