// Values no host should send, sent through the raw VST 2.4 interface: an
// absurd block size or sample rate, and parameter values that are not
// numbers. None may take memory without bound, silence a saved song or reach
// a saved chunk.

#include "BuiltPlugin.h"
#include "VstHost.h"
#include "tests/support/MemoryBound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// What preparing and playing may take at most, resident, and the address
// space a fault may reach for before it fails: far below the gigabytes an
// unbounded preparation takes, and far above what a sound one needs.
constexpr size_t residentBound = 400u << 20;
constexpr size_t addressSpaceBudget = 2048u << 20;

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

/** Switches the plug-in on at the host's rate and announced block size,
    plays a note through blocks of 512 frames and switches it off again;
    returns the loudest sample of either channel. */
float playNote (vsthost::Plugin& plugin, float sampleRate, int announcedBlockSize)
{
    constexpr int frames = 512;
    std::vector<float> left (frames), right (frames);
    float* outputs[] = { left.data(), right.data() };
    float* noInputs[] = { nullptr };

    plugin.setSampleRate (sampleRate);
    plugin.setBlockSize (announcedBlockSize);
    plugin.resume();

    float peak = 0.0f;
    for (int block = 0; block < 40; ++block)
    {
        if (block == 0)
            plugin.sendMidi ({ { 0, { 0x90, 60, 100 } } });

        plugin.processReplacing (noInputs, outputs, frames);

        for (const auto* channel : { &left, &right })
            for (const float sample : *channel)
                peak = std::isfinite (sample) ? std::max (peak, std::abs (sample)) : infinity;
    }

    plugin.suspend();
    return peak;
}

bool holdsOnlyFiniteValues (const std::vector<uint8_t>& chunk)
{
    for (size_t offset = 4; offset + 4 <= chunk.size(); offset += 4)
    {
        float value = 0.0f;
        std::memcpy (&value, chunk.data() + offset, 4);

        if (! std::isfinite (value))
            return false;
    }

    return true;
}
} // namespace

TEST (UnusableHostValues, AnAbsurdBlockSizeTakesBoundedMemoryAndStillPlays)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    ScopedMemoryBound bound (addressSpaceBudget);
    const float peak = playNote (*plugin, 44100.0f, 1 << 30);
    EXPECT_GT (peak, 0.01f);
    EXPECT_TRUE (std::isfinite (peak));
    EXPECT_LT (bound.peakResidentGrowth(), residentBound);
}

TEST (UnusableHostValues, SampleRatesAreRaisedOrLeftUnusedWithBoundedMemory)
{
    struct Case { float rate; bool plays; };
    const Case cases[] = {
        { 0.0f, true }, { -1.0f, true }, { 768000.0f, true },
        { notANumber, false }, { infinity, false }, { 1e9f, false },
    };

    for (const auto& c : cases)
    {
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        {
            ScopedMemoryBound bound (addressSpaceBudget);
            const float peak = playNote (*plugin, c.rate, 512);

            if (c.plays)
                EXPECT_GT (peak, 0.01f) << c.rate;
            else
                EXPECT_EQ (peak, 0.0f) << c.rate << " is not used: silence";

            EXPECT_LT (bound.peakResidentGrowth(), residentBound) << c.rate;
        }

        // A usable rate afterwards plays.
        EXPECT_GT (playNote (*plugin, 48000.0f, 512), 0.01f) << "after " << c.rate;
    }
}

TEST (UnusableHostValues, ParameterValuesThatAreNotNumbersAreIgnoredAndNeverSaved)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    const float values[] = { 1.0f, 0.25f, 0.5f, 1.0f / 3.0f, 0.75f };
    for (int i = 0; i < 5; ++i)
        plugin->setParameter (i, values[i]);

    std::vector<std::string> displays;
    for (int i = 0; i < 5; ++i)
        displays.push_back (plugin->getParameterDisplay (i));
    const auto chunk = plugin->getChunk();

    // As values, and as texts the host asks the plug-in to read.
    for (int i = 0; i < 5; ++i)
    {
        for (const float bad : { notANumber, infinity, -infinity })
            plugin->setParameter (i, bad);

        for (const char* bad : { "nan", "inf", "-inf", "1e39" })
            EXPECT_FALSE (plugin->setParameterFromText (i, bad)) << i << " read " << bad;
    }

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (plugin->getParameter (i), values[i]) << i;
        EXPECT_EQ (plugin->getParameterDisplay (i), displays[(size_t) i]) << i;
    }

    EXPECT_EQ (plugin->getChunk(), chunk);
    EXPECT_TRUE (holdsOnlyFiniteValues (plugin->getChunk()));
}

TEST (UnusableHostValues, AChunkHoldingValuesThatAreNotNumbersRestoresTheDefaultsNotSilence)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    std::vector<uint8_t> chunk { 0x02, 0x00, 0x01, 0x00 };
    for (int i = 0; i < 5; ++i)
    {
        uint8_t bytes[4];
        std::memcpy (bytes, &notANumber, 4);
        chunk.insert (chunk.end(), bytes, bytes + 4);
    }

    plugin->setParameter (4, 0.0f);
    plugin->setChunk (chunk);

    EXPECT_EQ (plugin->getParameterDisplay (3), "Modern");
    EXPECT_EQ (plugin->getParameter (4), 0.5f);
    EXPECT_TRUE (holdsOnlyFiniteValues (plugin->getChunk()));
    EXPECT_GT (playNote (*plugin, 44100.0f, 512), 0.01f);
}
