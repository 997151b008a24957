// What a host reads through the parts of the VST 2.4 interface whose values
// the system headers leave out: pin properties, the tail, the MIDI channel
// counts, keyboard focus, bypass, and the opcodes the plug-in calls back with.

#include "BuiltPlugin.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
constexpr int32_t speakerArrangementMono = 0;
constexpr int32_t speakerArrangementStereo = 1;

// The short label is 8 bytes at offset 72; a label of full length ends in
// its terminator at 80. Nothing after it belongs to what the plug-in fills.
constexpr int lastByteOfShortLabelAndTerminator = 80;
} // namespace

TEST (InterfaceValuesInHost, OutputPinsMatchTheArrangementInForce)
{
    struct Expected { bool active, stereo; };
    struct Case
    {
        int numOutputs;
        int32_t arrangement;
        std::vector<Expected> pins;
    };

    const Case cases[] = {
        { 2, speakerArrangementStereo, { { true, true }, { true, false } } },
        { 1, speakerArrangementMono, { { true, false } } },
        { 2, speakerArrangementStereo, { { true, true }, { true, false } } },
    };

    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.numOutputs);
        ASSERT_TRUE (plugin->setSpeakerArrangement (0, c.numOutputs));

        int activePins = 0;
        for (int i = 0; i < plugin->getNumOutputs(); ++i)
        {
            const auto pin = plugin->getOutputProperties (i);
            if (pin.has_value() && pin->isActive)
                ++activePins;

            if (i >= (int) c.pins.size())
            {
                EXPECT_FALSE (pin.has_value() && pin->isActive) << "pin " << i;
                continue;
            }

            ASSERT_TRUE (pin.has_value()) << "pin " << i;
            EXPECT_EQ (pin->isActive, c.pins[(size_t) i].active) << "pin " << i;
            EXPECT_EQ (pin->isStereo, c.pins[(size_t) i].stereo) << "pin " << i;
            EXPECT_TRUE (pin->usesSpeaker) << "pin " << i;
            EXPECT_EQ (pin->arrangementType, c.arrangement) << "pin " << i;
            EXPECT_FALSE (pin->label.empty()) << "pin " << i;
            EXPECT_LE (pin->lastByteWritten, lastByteOfShortLabelAndTerminator) << "pin " << i;
        }

        EXPECT_EQ (activePins, (int) c.pins.size());
        EXPECT_FALSE (plugin->getOutputProperties (plugin->getNumOutputs()).has_value());
        EXPECT_FALSE (plugin->getInputProperties (0).has_value());
    }
}

TEST (InterfaceValuesInHost, RequestsAreAnsweredAsTheWrapperMeansThem)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    // The wrapper gives the processor's tail, 0 s, in samples at the rate in force.
    for (const double rate : { 44100.0, 96000.0 })
    {
        plugin->setSampleRate (rate);
        EXPECT_EQ (plugin->getTailSize(), 0) << rate;
    }

    EXPECT_EQ (plugin->getNumMidiInputChannels(), 16);
    EXPECT_EQ (plugin->getNumMidiOutputChannels(), 0);

    // 1 would mean that the editor wants keyboard focus; it does not.
    EXPECT_EQ (plugin->getKeysRequired(), 0);

    // The wrapper takes a bypass request and answers 1: the opcode reaches it.
    EXPECT_TRUE (plugin->setBypass (true));
    EXPECT_TRUE (plugin->setBypass (false));

    const auto info = plugin->getInfo();
    EXPECT_EQ (info.numMidiInputChannels, 16);
    EXPECT_EQ (info.tailSize, 0);
    ASSERT_EQ (info.outputPins.size(), 2u);
    EXPECT_EQ (info.outputPins[0].flags, 7);
    EXPECT_EQ (info.outputPins[1].flags, 5);
}

TEST (InterfaceValuesInHost, CallsToTheHostCarryOnlyPublishedOpcodes)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->getInfo();

    // Play with every parameter moved, both rooms and both layouts, so the
    // plug-in has every reason to report changes; its reports come from its
    // message thread a little later.
    for (const int numOutputs : { 2, 1 })
    {
        vsthost::RenderSettings settings;
        settings.numOutputs = numOutputs;
        settings.seconds = 0.5;
        settings.parameters = { { 0, 1.0f }, { 1, 0.5f }, { 2, 0.5f }, { 3, 0.0f }, { 4, 0.25f } };
        vsthost::render (*plugin, settings, { { 60, 100, 0.0, 0.2 } });
        plugin->setParameter (0, 0.0f);
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
    }

    const auto counts = plugin->getHostCallCounts();
    EXPECT_EQ (counts.count (1), 1u) << "the wrapper asks for the host's interface version";
    for (const auto& [opcode, count] : counts)
        EXPECT_TRUE (vsthost::Plugin::isPublishedHostOpcode (opcode)) << "opcode " << opcode << ", " << count << " calls";

    for (const auto& call : plugin->getHostCalls())
        EXPECT_TRUE (vsthost::Plugin::isPublishedHostOpcode (call.opcode)) << call.opcode;
}
