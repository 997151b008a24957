// The built plug-in, loaded through the raw VST 2.4 interface as a DAW loads it.

#include "BuiltPlugin.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Loads the built plug-in and compares what a host reads from it with fixed values: its identity,
// its parameters and their display texts, its speaker layouts and its saved state. The tests load
// their own instances, so a parameter or layout changed in one does not reach another. Saved state
// is checked by setting values in one instance and reading them back from a second that was given
// its chunk. Only the mono test renders audio, and the helper here scans that output, stopping at
// the first infinity or NaN.
bool allFinite (const std::vector<std::vector<float>>& channels)
{
    for (const auto& channel : channels)
        for (float sample : channel)
            if (! std::isfinite (sample))
                return false;
    return true;
}
} // namespace

TEST (PluginInHost, PresentsItselfAsTheLullwickInstrument)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto info = plugin->getInfo();

    EXPECT_EQ (info.effectName, "Lullwick");
    EXPECT_EQ (info.product, "Lullwick");
    EXPECT_EQ (info.vendor, "Tarnholm");
    EXPECT_EQ (info.version, 0x10002);
    EXPECT_EQ (info.vendorVersion, 0x10002);
    // The four letters are packed from the highest byte down, giving 0x4C77636B. Hosts find the
    // plug-in for a saved song by this number, so a change would orphan existing songs.
    EXPECT_EQ (info.uniqueId, ('L' << 24) | ('w' << 16) | ('c' << 8) | 'k');
    EXPECT_TRUE (info.isSynth);
    EXPECT_TRUE (info.programChunks);
    EXPECT_TRUE (info.canReplacing);
    EXPECT_TRUE (info.receivesMidi);
    EXPECT_FALSE (info.sendsMidi);
    EXPECT_EQ (info.category, 2);
    EXPECT_EQ (info.numInputs, 0);
    EXPECT_EQ (info.numOutputs, 2);
    EXPECT_EQ (info.initialDelay, 0);
    EXPECT_EQ (info.numPrograms, 1);
    ASSERT_EQ (info.programNames.size(), 1u);
    EXPECT_EQ (info.programNames[0], "");
}

TEST (PluginInHost, ShowsFiveParametersWithNamesAndDisplays)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto info = plugin->getInfo();

    struct Expected { const char* name; const char* display; float value; };
    const Expected expected[] = {
        { "Room", "Small", 0.0f },
        { "Room Mix", "0.0000000", 0.0f },
        { "Space", "0.0000000", 0.0f },
        { "Character", "Modern", 1.0f },
        { "Volume", "1.0000000", 0.5f },
    };

    ASSERT_EQ (info.parameters.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (info.parameters[i].name, expected[i].name);
        EXPECT_EQ (info.parameters[i].label, "");
        EXPECT_EQ (info.parameters[i].display, expected[i].display);
        EXPECT_FLOAT_EQ (info.parameters[i].value, expected[i].value);
    }

    plugin->setParameter (0, 1.0f);
    // The names of this parameter lie a third apart: 1/3 shows Antique, 2/3 shows Vintage in the
    // chunk test, and the default of 1 shows Modern.
    plugin->setParameter (3, 1.0f / 3.0f);
    EXPECT_EQ (plugin->getParameterDisplay (0), "Large");
    EXPECT_EQ (plugin->getParameterDisplay (3), "Antique");
}

TEST (PluginInHost, MonoOutputIsAcceptedAndRendersOneChannel)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    EXPECT_FALSE (plugin->setSpeakerArrangement (0, 6));
    ASSERT_TRUE (plugin->setSpeakerArrangement (0, 1));
    EXPECT_EQ (plugin->getOutputSpeakerChannels(), 1);

    vsthost::RenderSettings settings;
    settings.numOutputs = 1;
    settings.seconds = 0.5;
    const auto output = vsthost::render (*plugin, settings, { { 72, 100, 0.0, 0.2 } });
    ASSERT_EQ (output.size(), 1u);
    // Half a second at the default rate of 44100 Hz is 22050 frames.
    EXPECT_EQ (output[0].size(), 22050u);
    EXPECT_TRUE (allFinite (output));

    ASSERT_TRUE (plugin->setSpeakerArrangement (0, 2));
    EXPECT_EQ (plugin->getOutputSpeakerChannels(), 2);
}

TEST (PluginInHost, ChunkFromOneInstanceRestoresIntoAnother)
{
    auto source = loadPlugin();
    auto target = loadPlugin();
    ASSERT_NE (source, nullptr);
    ASSERT_NE (target, nullptr);

    // Each value differs from its default (0, 0, 0, 1 and 0.5), so a setChunk that did nothing
    // would fail the comparison.
    const float values[] = { 1.0f, 0.25f, 0.5f, 2.0f / 3.0f, 0.75f };
    for (int i = 0; i < 5; ++i)
        source->setParameter (i, values[i]);

    const auto chunk = source->getChunk();
    // Four header bytes and five floats of four bytes: 4 + 5 * 4 = 24.
    ASSERT_EQ (chunk.size(), 24u);
    EXPECT_EQ (chunk[0], 0x02);
    EXPECT_EQ (chunk[2], 0x01);

    target->setChunk (chunk);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ (target->getParameter (i), values[i]) << i;
    EXPECT_EQ (target->getParameterDisplay (3), "Vintage");
    EXPECT_EQ (target->getChunk(), chunk);
}
