// Renders a fixed performance through the whole processor and compares it,
// bit for bit, with the committed reference in data/RenderReference.bin. The
// reference pins the arithmetic of the voices, the rooms and the reverb, so
// that work on their speed or memory cannot change a single sample.
//
// The performance: a 66-note chord, note-offs, voice stealing, every
// Character, the mod wheel on and off, a Room switch and gain changes, in
// blocks of varying length, at 44.1 and 96 kHz, on a stereo and on a mono
// instance. Each mono and stereo rendering runs on an instance of its own, and
// reversed (Eternal) notes never get a note-off nor a repeated note-on: their
// attack is deliberately left out of what is pinned.
//
// Every block of every channel is stored as a 64-bit hash of its samples'
// bits, and some blocks also in full, so that a failure reports how far off it
// is. LULLWICK_WRITE_RENDER_REFERENCE=1 rewrites the file from this build.
//
// A second test holds the rooms to the sound they first had: each room, fed
// the voices of the same performance, is rendered through the framework's own
// convolution (a uniform partition, its response resampled and normalised on
// its loading thread) and through ConvolutionRoom, and the largest difference
// is bounded against the rendering's peak. The two differ only in the float
// convolution's rounding; the reference cannot drift further from that sound
// without this test seeing it.

#include "ProcessorTestHelpers.h"

#include "core/engine/SampleMap.h"
#include "core/plugin/ConvolutionRoom.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifndef LULLWICK_PLUGIN_TEST_DATA
 #error "the test data folder is defined by the build"
#endif

using namespace processortest;

namespace
{
constexpr int preparedBlockSize = 512;

/** Host block lengths, used in turn: short, odd and longer than announced. */
constexpr int blockLengths[] = { 512, 256, 333, 64, 512, 17, 500, 128, 1024, 1 };

constexpr double lengthSeconds = 6.5;

/** Blocks whose samples are also stored in full. */
bool isStoredInFull (int blockIndex) { return blockIndex % 97 == 1; }

struct Configuration
{
    double sampleRate;
    bool mono;
};

constexpr Configuration configurations[] = {
    { 44100.0, false }, { 44100.0, true }, { 96000.0, false }, { 96000.0, true },
};

/** A MIDI message or a parameter change at a time in seconds. */
struct Event
{
    double seconds;
    juce::MidiMessage message;
    int parameter = -1;
    float value = 0.0f;
};

float velocityOf (int note) { return 0.3f + (float) (note % 7) * 0.1f; }

std::vector<Event> performance()
{
    std::vector<Event> events;
    const auto midi = [&] (double seconds, const juce::MidiMessage& message) { events.push_back ({ seconds, message }); };
    const auto parameter = [&] (double seconds, ParameterIndex index, float value)
    {
        events.push_back ({ seconds, juce::MidiMessage(), (int) index, value });
    };
    const auto notesOn = [&] (double seconds, int from, int to, int step)
    {
        for (int note = from; note <= to; note += step)
            midi (seconds + (double) ((note * 37) % 400) / 44100.0, juce::MidiMessage::noteOn (1, note, velocityOf (note)));
    };
    const auto notesOff = [&] (double seconds, int from, int to, int step)
    {
        for (int note = from; note <= to; note += step)
            midi (seconds + (double) ((note * 13) % 300) / 44100.0, juce::MidiMessage::noteOff (1, note));
    };
    const auto wheel = [&] (double seconds, int value) { midi (seconds, juce::MidiMessage::controllerEvent (1, 1, value)); };

    parameter (0.0, roomParameter, 1.0f);
    parameter (0.0, roomMixParameter, 0.5f);
    parameter (0.0, spaceParameter, 0.5f);
    parameter (0.0, characterParameter, 1.0f); // Modern

    notesOn (0.0, 31, 96, 1);
    notesOff (0.5, 31, 96, 2);
    wheel (1.0, 127);
    wheel (1.5, 40);
    wheel (1.8, 0);

    // Every voice is still ringing: these notes steal.
    parameter (2.0, characterParameter, 1.0f / 3.0f); // Antique
    notesOn (2.0, 40, 80, 3);
    wheel (2.3, 64);
    notesOff (2.6, 40, 80, 6);

    parameter (3.0, characterParameter, 2.0f / 3.0f); // Vintage
    parameter (3.0, spaceParameter, 0.8f);
    notesOn (3.0, 31, 96, 2);
    wheel (3.2, 0);
    notesOff (3.5, 33, 95, 4);

    // Reversed notes: never released and never struck again.
    parameter (4.0, characterParameter, 0.0f); // Eternal
    notesOn (4.0, 50, 70, 1);
    wheel (4.3, 100);
    wheel (5.0, 0);
    parameter (5.0, roomMixParameter, 0.3f);
    parameter (5.0, volumeParameter, 0.4f);

    parameter (5.5, roomParameter, 0.0f);
    parameter (5.5, characterParameter, 1.0f); // Modern
    notesOn (5.5, 31, 40, 1);
    notesOff (5.8, 31, 40, 1);
    return events;
}

uint64_t hashOf (const float* samples, int count)
{
    uint64_t hash = 14695981039346656037ull;

    for (int i = 0; i < count; ++i)
    {
        uint32_t bits;
        std::memcpy (&bits, samples + i, sizeof (bits));

        for (int b = 0; b < 4; ++b)
        {
            hash ^= (bits >> (8 * b)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }

    return hash;
}

/** One configuration's rendering: every block's hash per channel, and the
    blocks stored in full. */
struct Rendering
{
    struct FullBlock
    {
        int index;
        std::vector<float> samples; // channel after channel
    };

    int numChannels = 0;
    std::vector<int> blockStarts;
    std::vector<uint64_t> hashes; // block after block, channel after channel
    std::vector<FullBlock> fullBlocks;
};

/** What a rendering holds: the whole processor, or the voices alone (the
    rooms and the reverb send kept at 0), which is what the rooms hear. */
enum class Path
{
    wholeProcessor,
    voicesOnly
};

bool isRoomOrSend (int parameter)
{
    return parameter == roomMixParameter || parameter == spaceParameter;
}

Rendering render (const Configuration& configuration, Path path = Path::wholeProcessor,
                  std::vector<float>* firstChannel = nullptr)
{
    auto processor = makePrepared (configuration.sampleRate, preparedBlockSize, configuration.mono);
    const int numChannels = processor->getTotalNumOutputChannels();
    const int totalSamples = (int) (lengthSeconds * configuration.sampleRate);

    auto events = performance();
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.seconds < b.seconds; });

    Rendering result;
    result.numChannels = numChannels;

    juce::AudioBuffer<float> block (numChannels, 1024);
    juce::MidiBuffer midi;
    size_t next = 0;
    int blockIndex = 0;

    for (int start = 0; start < totalSamples; ++blockIndex)
    {
        const int length = juce::jmin (blockLengths[(size_t) blockIndex % std::size (blockLengths)], totalSamples - start);
        block.setSize (numChannels, length, false, false, true);
        midi.clear();

        for (; next < events.size(); ++next)
        {
            const int sample = (int) (events[next].seconds * configuration.sampleRate);

            if (sample >= start + length)
                break;

            if (events[next].parameter >= 0 && path == Path::voicesOnly && isRoomOrSend (events[next].parameter))
                setParameter (*processor, (ParameterIndex) events[next].parameter, 0.0f);
            else if (events[next].parameter >= 0)
                setParameter (*processor, (ParameterIndex) events[next].parameter, events[next].value);
            else
                midi.addEvent (events[next].message, juce::jmax (0, sample - start));
        }

        processor->processBlock (block, midi);
        result.blockStarts.push_back (start);

        if (firstChannel != nullptr)
            firstChannel->insert (firstChannel->end(), block.getReadPointer (0), block.getReadPointer (0) + length);

        for (int channel = 0; channel < numChannels; ++channel)
            result.hashes.push_back (hashOf (block.getReadPointer (channel), length));

        if (isStoredInFull (blockIndex))
        {
            Rendering::FullBlock full { blockIndex, {} };

            for (int channel = 0; channel < numChannels; ++channel)
                full.samples.insert (full.samples.end(), block.getReadPointer (channel), block.getReadPointer (channel) + length);

            result.fullBlocks.push_back (std::move (full));
        }

        start += length;
    }

    return result;
}

//==============================================================================
// The file: "LWRENDER", the number of configurations, then per configuration
// its channel count, block count and full-block count, every block's hashes
// and the full blocks (index, sample count, floats). All little-endian.
const char* const magic = "LWRENDER";

std::string referencePath() { return std::string (LULLWICK_PLUGIN_TEST_DATA) + "/RenderReference.bin"; }

template <typename Value>
void put (std::ofstream& out, const Value& value) { out.write (reinterpret_cast<const char*> (&value), sizeof (value)); }

template <typename Value>
bool get (std::ifstream& in, Value& value) { return (bool) in.read (reinterpret_cast<char*> (&value), sizeof (value)); }

void writeReference (const std::vector<Rendering>& renderings)
{
    std::ofstream out (referencePath(), std::ios::binary | std::ios::trunc);
    out.write (magic, 8);
    put (out, (uint32_t) renderings.size());

    for (const auto& r : renderings)
    {
        put (out, (uint32_t) r.numChannels);
        put (out, (uint32_t) r.blockStarts.size());
        put (out, (uint32_t) r.fullBlocks.size());

        for (auto hash : r.hashes)
            put (out, hash);

        for (const auto& full : r.fullBlocks)
        {
            put (out, (uint32_t) full.index);
            put (out, (uint32_t) full.samples.size());
            out.write (reinterpret_cast<const char*> (full.samples.data()), (std::streamsize) (full.samples.size() * sizeof (float)));
        }
    }
}

bool readReference (std::vector<Rendering>& renderings)
{
    std::ifstream in (referencePath(), std::ios::binary);
    char header[8] = {};
    uint32_t count = 0;

    if (! in.read (header, 8) || std::memcmp (header, magic, 8) != 0 || ! get (in, count) || count > 16)
        return false;

    renderings.resize (count);

    for (auto& r : renderings)
    {
        uint32_t channels = 0, blocks = 0, fullBlocks = 0;

        if (! get (in, channels) || ! get (in, blocks) || ! get (in, fullBlocks) || channels > 2 || blocks > 100000 || fullBlocks > blocks)
            return false;

        r.numChannels = (int) channels;
        r.hashes.resize ((size_t) channels * blocks);

        for (auto& hash : r.hashes)
            if (! get (in, hash))
                return false;

        for (uint32_t i = 0; i < fullBlocks; ++i)
        {
            uint32_t index = 0, size = 0;

            if (! get (in, index) || ! get (in, size) || size > 2 * 1024)
                return false;

            Rendering::FullBlock full { (int) index, std::vector<float> (size) };

            if (! in.read (reinterpret_cast<char*> (full.samples.data()), (std::streamsize) (size * sizeof (float))))
                return false;

            r.fullBlocks.push_back (std::move (full));
        }
    }

    return true;
}

float largestDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    float largest = 0.0f;

    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        largest = std::max (largest, std::abs (a[i] - b[i]));

    return largest;
}
//==============================================================================
void load (juce::dsp::Convolution& convolution, int room, const juce::dsp::ProcessSpec& spec)
{
    int size = 0;
    const auto* bytes = BinaryData::getNamedResource (impulseResponseResourceName (room).toRawUTF8(), size);
    convolution.loadImpulseResponse (bytes, (size_t) size, juce::dsp::Convolution::Stereo::yes,
                                     juce::dsp::Convolution::Trim::no, 0, juce::dsp::Convolution::Normalise::yes);

    // The framework loads the response on a thread of its own; a prepare
    // once it is there makes the engine from it.
    for (int attempt = 0; attempt < 500; ++attempt)
    {
        convolution.prepare (spec);

        if (convolution.getCurrentIRSize() > 1)
            break;

        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

void load (ConvolutionRoom& convolution, int room, const juce::dsp::ProcessSpec& spec)
{
    int size = 0;
    const auto* bytes = BinaryData::getNamedResource (impulseResponseResourceName (room).toRawUTF8(), size);
    convolution.loadImpulseResponse (bytes, (size_t) size);
    convolution.prepare (spec);
}

/** The room's output, on a stereo or a mono bus, for the same input on
    every channel, in the reference's blocks. */
template <typename Room>
juce::AudioBuffer<float> renderRoom (Room& room, const std::vector<float>& input, int numChannels)
{
    juce::AudioBuffer<float> output (numChannels, (int) input.size());

    for (int channel = 0; channel < numChannels; ++channel)
        output.copyFrom (channel, 0, input.data(), (int) input.size());

    int blockIndex = 0;

    for (int start = 0; start < output.getNumSamples(); ++blockIndex)
    {
        const int length = juce::jmin (blockLengths[(size_t) blockIndex % std::size (blockLengths)], output.getNumSamples() - start);
        auto block = juce::dsp::AudioBlock<float> (output).getSubBlock ((size_t) start, (size_t) length);

        // The rooms are prepared for preparedBlockSize; longer host blocks
        // reach them in sections, as the processor hands them over.
        for (size_t done = 0; done < block.getNumSamples(); done += (size_t) preparedBlockSize)
        {
            auto section = block.getSubBlock (done, juce::jmin ((size_t) preparedBlockSize, block.getNumSamples() - done));
            room.process (juce::dsp::ProcessContextReplacing<float> (section));
        }

        start += length;
    }

    return output;
}

std::string nameOf (const Configuration& configuration)
{
    return std::to_string ((int) configuration.sampleRate) + (configuration.mono ? " Hz mono" : " Hz stereo");
}

/** How far, in dB of the framework room's peak, the rooms may move from it. */
constexpr float roomBoundDecibels = -100.0f;
} // namespace

TEST (RenderReference, TheRoomsSoundAsTheFrameworksConvolutionUpToItsRounding)
{
    for (const auto& configuration : configurations)
    {
        std::vector<float> voices;
        render (configuration, Path::voicesOnly, &voices);
        const juce::dsp::ProcessSpec spec { configuration.sampleRate, (juce::uint32) preparedBlockSize, 2 };
        const int numChannels = configuration.mono ? 1 : 2;

        for (int room = 0; room < 2; ++room)
        {
            const auto name = nameOf (configuration) + ", room " + std::to_string (room);
            juce::dsp::Convolution framework;
            ConvolutionRoom ours;
            load (framework, room, spec);
            load (ours, room, spec);
            const auto expected = renderRoom (framework, voices, numChannels);
            const auto actual = renderRoom (ours, voices, numChannels);

            float peak = 0.0f, largest = 0.0f;

            for (int channel = 0; channel < numChannels; ++channel)
            {
                peak = std::max (peak, expected.getMagnitude (channel, 0, expected.getNumSamples()));

                for (int i = 0; i < expected.getNumSamples(); ++i)
                    largest = std::max (largest, std::abs (expected.getSample (channel, i) - actual.getSample (channel, i)));
            }

            // A silent rendering would pass any bound.
            ASSERT_GT (peak, 0.01f) << name;
            EXPECT_LE (largest, peak * juce::Decibels::decibelsToGain (roomBoundDecibels, -200.0f))
                << name << ": largest difference " << largest << ", "
                << juce::Decibels::gainToDecibels (largest / peak, -200.0f) << " dB of the peak " << peak;
        }
    }
}

TEST (RenderReference, TheProcessorRendersTheCommittedReferenceBitForBit)
{
    std::vector<Rendering> renderings;

    for (const auto& configuration : configurations)
        renderings.push_back (render (configuration));

    if (const char* write = std::getenv ("LULLWICK_WRITE_RENDER_REFERENCE"); write != nullptr && std::string (write) == "1")
    {
        writeReference (renderings);
        GTEST_SKIP() << "reference written to " << referencePath();
    }

    std::vector<Rendering> reference;
    ASSERT_TRUE (readReference (reference)) << "cannot read " << referencePath();
    ASSERT_EQ (reference.size(), renderings.size());

    for (size_t c = 0; c < renderings.size(); ++c)
    {
        const auto& actual = renderings[c];
        const auto& expected = reference[c];
        const auto name = nameOf (configurations[c]);

        ASSERT_EQ (actual.numChannels, expected.numChannels) << name;
        ASSERT_EQ (actual.hashes.size(), expected.hashes.size()) << name;

        int differingBlocks = 0, firstDiffering = -1;

        for (size_t h = 0; h < actual.hashes.size(); ++h)
        {
            if (actual.hashes[h] != expected.hashes[h])
            {
                ++differingBlocks;

                if (firstDiffering < 0)
                    firstDiffering = (int) h / actual.numChannels;
            }
        }

        float largest = 0.0f;

        for (size_t f = 0; f < std::min (actual.fullBlocks.size(), expected.fullBlocks.size()); ++f)
            largest = std::max (largest, largestDifference (actual.fullBlocks[f].samples, expected.fullBlocks[f].samples));

        EXPECT_EQ (differingBlocks, 0)
            << name << ": first differing block " << firstDiffering << " at "
            << (firstDiffering >= 0 ? (double) actual.blockStarts[(size_t) firstDiffering] / configurations[c].sampleRate : 0.0)
            << " s; largest difference in the blocks stored in full " << largest;
    }
}
