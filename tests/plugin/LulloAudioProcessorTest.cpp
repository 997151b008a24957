/*
 * Checks what a host can observe of the plug-in processor outside playback: accepted bus layouts,
 * fixed properties, the single program, the saved state and the settings file. The state tests
 * share one byte layout, a 4-byte version word followed by five 4-byte floats in parameter order,
 * 24 bytes in total. chunkOf builds such bytes by hand, saveState takes them from a processor, and
 * parameterValues reads back what a restore left behind. The processors are never prepared for
 * playback, so nothing here renders audio.
 */
#include "core/plugin/LulloAudioProcessor.h"
#include "tests/support/ScopedDataRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
std::vector<uint8_t> saveState (LulloAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    return { bytes, bytes + block.getSize() };
}

// JUCE streams write ints and floats lowest byte first, so version 0x00010002 starts the chunk as
// 02 00 01 00 and each value adds four bytes.
std::vector<uint8_t> chunkOf (int32_t version, std::initializer_list<float> values)
{
    juce::MemoryOutputStream stream;
    stream.writeInt (version);
    for (float v : values)
        stream.writeFloat (v);
    const auto* bytes = static_cast<const uint8_t*> (stream.getData());
    return { bytes, bytes + stream.getDataSize() };
}

// getValue gives the normalised value from 0 to 1, not the parameter's own range, so Character
// with its four entries reads 0, 1/3, 2/3 or 1.
std::vector<float> parameterValues (LulloAudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

juce::AudioProcessor::BusesLayout outputLayout (const juce::AudioChannelSet& output,
                                                const juce::AudioChannelSet& input = juce::AudioChannelSet::disabled())
{
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (output);
    if (! input.isDisabled())
        layout.inputBuses.add (input);
    return layout;
}
} // namespace

TEST (LulloAudioProcessor, AcceptsOnlyMonoOrStereoOutput)
{
    LulloAudioProcessor processor;

    struct Case { juce::AudioChannelSet output, input; bool supported; };
    // The output decides: stereo with a 5.1 input passes. Empty braces give a set without
    // channels, for which outputLayout adds no input bus, while a disabled output is still added
    // as a bus.
    const Case cases[] = {
        { juce::AudioChannelSet::mono(), {}, true },
        { juce::AudioChannelSet::stereo(), {}, true },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::create5point1(), true },
        { juce::AudioChannelSet::createLCR(), {}, false },
        { juce::AudioChannelSet::create5point1(), {}, false },
        { juce::AudioChannelSet::disabled(), {}, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (outputLayout (c.output, c.input)), c.supported)
            << c.output.getDescription();
}

TEST (LulloAudioProcessor, ReportsWhatTheHostExpects)
{
    LulloAudioProcessor processor;

    EXPECT_EQ (processor.getName(), juce::String ("Lullwick"));
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), juce::String ("Output"));
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getParameters().size(), numParameters);
}

TEST (LulloAudioProcessor, HasOneUnnamedProgramThatNeverChanges)
{
    LulloAudioProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), 1);

    // Index 0 is the one valid program; 1 and 7 lie past the end and -1 before the start. None of
    // these calls may move the current program or give it a name.
    for (int index : { 0, 1, 7, -1 })
    {
        processor.setCurrentProgram (index);
        processor.changeProgramName (index, "renamed");
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_TRUE (processor.getProgramName (index).isEmpty());
    }
}

TEST (LulloAudioProcessor, VoiceSpreadIsOneSineCycleOverTheVoices)
{
    LulloAudioProcessor processor;
    const auto& spread = processor.voiceSpread;

    // The figures fit sin(2π · i / 66). The peak lies at 16.5, between two voices, so 16 and 17
    // share the value 0.99887, and 49 and 50 mirror it below zero. Voice 33 sits at half a cycle,
    // where a rounded π leaves a tiny remainder of either sign; hence its tolerance and its
    // absence from the sign checks below.
    EXPECT_EQ (spread[0], 0.0f);
    EXPECT_NEAR (spread[16], 0.99887f, 1e-5f);
    EXPECT_EQ (spread[16], spread[17]);
    EXPECT_NEAR (spread[49], -0.99887f, 1e-5f);
    EXPECT_EQ (spread[49], spread[50]);
    EXPECT_NEAR (spread[33], 0.0f, 1e-7f);

    for (int i = 1; i <= 32; ++i)
        EXPECT_GT (spread[(size_t) i], 0.0f) << i;
    for (int i = 34; i < LulloAudioProcessor::numVoices; ++i)
        EXPECT_LT (spread[(size_t) i], 0.0f) << i;

    for (float value : spread)
    {
        EXPECT_LE (value, spread[16]);
        EXPECT_GE (value, spread[49]);
    }
}

TEST (LulloAudioProcessorState, FreshAndAntiqueStatesAreTheExpectedBytes)
{
    LulloAudioProcessor processor;
    // The version word comes first, then Room, Room Mix and Space at 0, Character at 1.0 (00 00 80
    // 3F) and Volume at 0.5 (00 00 00 3F).
    const std::vector<uint8_t> fresh = { 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x3F };
    EXPECT_EQ (saveState (processor), fresh);

    processor.getParameters()[characterParameter]->setValueNotifyingHost (1.0f / 3.0f);
    auto antique = fresh;
    const uint8_t oneThird[] = { 0xAB, 0xAA, 0xAA, 0x3E };
    // Character is the fourth value, so its float starts at 4 + 3 · 4 = 16; one third is
    // 0x3EAAAAAB, stored lowest byte first.
    std::memcpy (antique.data() + 16, oneThird, 4);
    EXPECT_EQ (saveState (processor), antique);
}

TEST (LulloAudioProcessorState, SavingAppendsToWhatTheBlockHolds)
{
    LulloAudioProcessor processor;
    // Content already in the block has to survive: 3 bytes plus the 24 of the state give 27, and
    // the version word's low byte follows at offset 3.
    juce::MemoryBlock block ("abc", 3);
    processor.getStateInformation (block);

    ASSERT_EQ (block.getSize(), 27u);
    EXPECT_EQ (std::memcmp (block.getData(), "abc", 3), 0);
    EXPECT_EQ (static_cast<const uint8_t*> (block.getData())[3], 0x02);
}

TEST (LulloAudioProcessorState, ShortChunksLeaveMissingValuesAtZero)
{
    // A value counts only when its four bytes are complete. With 15 bytes, 4 go to the version and
    // 8 to two values; the 3 left over are ignored and the third value stays 0. Missing values
    // become 0 rather than the default, so an empty chunk sets Character to 0 although a new
    // processor has it at 1.
    const auto full = chunkOf (0x00010002, { 1.0f, 0.25f, 0.5f, 2.0f / 3.0f, 0.75f });

    struct Case { size_t size; std::vector<float> expected; };
    const Case cases[] = {
        { 0, { 0, 0, 0, 0, 0 } },
        { 3, { 0, 0, 0, 0, 0 } },
        { 4, { 0, 0, 0, 0, 0 } },
        { 7, { 0, 0, 0, 0, 0 } },
        { 8, { 1, 0, 0, 0, 0 } },
        { 12, { 1, 0.25f, 0, 0, 0 } },
        { 15, { 1, 0.25f, 0, 0, 0 } },
        { 20, { 1, 0.25f, 0.5f, 2.0f / 3.0f, 0 } },
        { 24, { 1, 0.25f, 0.5f, 2.0f / 3.0f, 0.75f } },
    };

    for (const auto& c : cases)
    {
        LulloAudioProcessor processor;
        processor.setStateInformation (full.data(), (int) c.size);
        const auto values = parameterValues (processor);
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_FLOAT_EQ (values[i], c.expected[i]) << "size " << c.size << ", parameter " << i;
    }
}

TEST (LulloAudioProcessorState, AnyVersionWordAndExtraBytesAreAccepted)
{
    auto chunk = chunkOf (0x12345678, { 1.0f, 0.5f, 0.25f, 1.0f / 3.0f, 1.0f });
    chunk.insert (chunk.end(), { 9, 9, 9, 9, 9, 9 });

    LulloAudioProcessor processor;
    processor.setStateInformation (chunk.data(), (int) chunk.size());
    const std::vector<float> expected = { 1.0f, 0.5f, 0.25f, 1.0f / 3.0f, 1.0f };
    EXPECT_EQ (parameterValues (processor), expected);
}

TEST (LulloAudioProcessorState, NonFiniteValuesRestoreTheDefaultsAndOutOfRangeOnesStayInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case { std::vector<uint8_t> chunk; std::vector<float> expected; };
    // NaN and infinity fall back to the default instead of being clamped: the infinite Room Mix
    // gives 0, not 1, and the negative infinite Volume gives 0.5, not 0. Finite values are
    // clamped, so -3 becomes 0 and 7.5 becomes 1.
    const Case cases[] = {
        { chunkOf (0x00010002, { nan, nan, nan, nan, nan }), { 0.0f, 0.0f, 0.0f, 1.0f, 0.5f } },
        { chunkOf (0x00010002, { 1.0f, inf, -inf, inf, -inf }), { 1.0f, 0.0f, 0.0f, 1.0f, 0.5f } },
        { chunkOf (0x00010002, { -3.0f, 0.5f, 0.5f, -1.0f, 7.5f }), { 0.0f, 0.5f, 0.5f, 0.0f, 1.0f } },
    };

    for (const auto& c : cases)
    {
        // Restored over values other than the defaults, so that keeping them
        // would show.
        LulloAudioProcessor processor;
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (0.25f);

        processor.setStateInformation (c.chunk.data(), (int) c.chunk.size());
        EXPECT_EQ (parameterValues (processor), c.expected);
    }
}

TEST (LulloAudioProcessorState, NullOrNegativeSizedDataReadsAsEmpty)
{
    const auto chunk = chunkOf (0x00010002, { 1, 1, 1, 1, 1 });

    LulloAudioProcessor processor;
    processor.setStateInformation (nullptr, 24);
    EXPECT_EQ (parameterValues (processor), std::vector<float> (5, 0.0f));

    // Restoring ones first gives the second check its meaning; otherwise the zeros left by the
    // null restore would satisfy it.
    processor.setStateInformation (chunk.data(), 24);
    processor.setStateInformation (chunk.data(), -5);
    EXPECT_EQ (parameterValues (processor), std::vector<float> (5, 0.0f));
}

TEST (LulloAudioProcessorState, RoundTripsThroughAFreshInstance)
{
    LulloAudioProcessor source;
    const float values[] = { 1.0f, 0.3f, 0.6f, 2.0f / 3.0f, 0.9f };
    for (int i = 0; i < numParameters; ++i)
        source.getParameters()[i]->setValueNotifyingHost (values[i]);

    const auto state = saveState (source);
    LulloAudioProcessor restored;
    restored.setStateInformation (state.data(), (int) state.size());
    EXPECT_EQ (parameterValues (restored), parameterValues (source));
    EXPECT_EQ (saveState (restored), state);
}

TEST (LulloAudioProcessor, OpensTheSharedSettingsFileOfLullwickByTarnholm)
{
    ScopedDataRoot dataRoot;
    {
        // This store is destroyed before the processor opens its own, so 150 has to come back
        // through the file.
        SettingsStore earlier ("Lullwick", "Tarnholm");
        earlier.setValue ("Zoom", "150");
    }

    LulloAudioProcessor processor;
    EXPECT_EQ (processor.settings.getSettingsFile(), dataRoot.productFolder().getChildFile ("Lullwick.settings"));
    ASSERT_NE (processor.settings.properties, nullptr);
    EXPECT_EQ (processor.settings.properties->getValue ("Zoom"), juce::String ("150"));
}
