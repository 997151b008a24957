// What a musician pays for an instance of the plug-in, printed as one table:
//
// - CPU, as realtime factors (seconds of audio per second of the rendering
//   thread's CPU time, one core) at 44.1 kHz in blocks of 512 samples: the full
//   chain with a 66-note chord in the Large room at Room Mix 0.5 and Space 0.5;
//   the voices alone, without and with the mod wheel's vibrato; the
//   algorithmic reverb alone; the Large room's
//   convolution alone; and two peers: the framework's stock SamplerVoice with
//   66 voices on the same samples, and Debian's Dragonfly Room reverb (package
//   dragonfly-reverb-vst) loaded through our VST2 test host.
// - Instance creation and preparation times (wall clock).
// - Resident memory (from /proc/self/statm) that the first instance adds to
//   the process, and that each further instance adds, each instance prepared
//   and played.
//
// - The full chain's speed against Dragonfly Room's, taken round by round
//   (both rows run in the same round) and reported as the median round.
// - The time each block of a 60 s rendering of the full chain takes (wall
//   clock), as a share of the block's own duration: median, 99th percentile
//   and worst. A room whose tail is partitioned in larger pieces does its
//   larger transforms in some blocks only, so the worst block matters as much
//   as the average.
//
// Each realtime row runs in five rounds, taken in turn with the others, and
// reports its best round, so that a busy machine disturbs the figures less.
//
// Usage: PerformanceBench [seconds of CPU per row, default 3] [row to run alone]

#include "bench/plugin/StockSampler.h"
#include "core/plugin/LulloAudioProcessor.h"
#include "core/engine/SampleMap.h"
#include "reverb/ReverbParameterTable.h"

#include <BinaryData.h>
#include <VstHost.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
constexpr int numFurtherInstances = 4;
constexpr int numRounds = 5;
constexpr double blockTimingSeconds = 60.0;
const char* const peerReverbPath = "/usr/lib/lxvst/DragonflyRoomReverb-vst.so";

// Long enough that the longest note of the chord is still sounding, short
// enough that the shortest (about 2.5 s at note 96) has not ended.
constexpr int blocksPerChord = 200;

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

double wallSeconds()
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

double residentMegabytes()
{
    long pages = 0, resident = 0;

    if (FILE* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;

        std::fclose (statm);
    }

    return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

/** Renders blocks until cpuSeconds of this thread's time have passed, calling
    restart every blocksPerChord blocks (and first); returns the realtime
    factor. */
double realtimeFactor (double cpuSeconds, const std::function<void()>& restart, const std::function<void()>& renderBlock)
{
    // One chord's worth of warm-up, so that caches and lazily touched memory
    // do not count.
    for (int i = 0; i < blocksPerChord / 4; ++i)
    {
        if (i == 0)
            restart();

        renderBlock();
    }

    const double start = threadCpuSeconds();
    long blocks = 0;

    while (threadCpuSeconds() - start < cpuSeconds)
    {
        if (blocks % blocksPerChord == 0)
            restart();

        renderBlock();
        ++blocks;
    }

    const double audioSeconds = (double) blocks * blockSize / sampleRate;
    return audioSeconds / (threadCpuSeconds() - start);
}

juce::MidiBuffer chord()
{
    juce::MidiBuffer midi;

    for (int note = 31; note <= 96; ++note)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

    return midi;
}

std::unique_ptr<LulloAudioProcessor> makeProcessor()
{
    auto processor = std::make_unique<LulloAudioProcessor>();
    processor->getParameters()[roomParameter]->setValue (1.0f);
    processor->getParameters()[roomMixParameter]->setValue (0.5f);
    processor->getParameters()[spaceParameter]->setValue (0.5f);
    return processor;
}

void prepare (LulloAudioProcessor& processor)
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

//==============================================================================
struct InstanceFigures
{
    double firstCreateMs = 0.0, firstPrepareMs = 0.0, firstMegabytes = 0.0;
    std::vector<double> createMs, prepareMs, megabytes;
};

/** Makes instances one after another as a host loading a project does, each
    prepared and played for a second of the chord so that all the memory it
    touches is resident. */
InstanceFigures measureInstances()
{
    InstanceFigures figures;
    std::vector<std::unique_ptr<LulloAudioProcessor>> instances;
    juce::AudioBuffer<float> buffer (2, blockSize);
    double resident = residentMegabytes();

    for (int i = 0; i <= numFurtherInstances; ++i)
    {
        const double t0 = wallSeconds();
        auto processor = makeProcessor();
        const double t1 = wallSeconds();
        prepare (*processor);
        const double t2 = wallSeconds();

        auto midi = chord();

        for (int b = 0; b < 90; ++b)
        {
            processor->processBlock (buffer, midi);
            midi.clear();
        }

        const double now = residentMegabytes();
        const double added = now - resident;
        resident = now;

        if (i == 0)
        {
            figures.firstCreateMs = (t1 - t0) * 1000.0;
            figures.firstPrepareMs = (t2 - t1) * 1000.0;
            figures.firstMegabytes = added;
        }
        else
        {
            figures.createMs.push_back ((t1 - t0) * 1000.0);
            figures.prepareMs.push_back ((t2 - t1) * 1000.0);
            figures.megabytes.push_back (added);
        }

        instances.push_back (std::move (processor));
    }

    return figures;
}

//==============================================================================
double fullChain (double cpuSeconds)
{
    auto processor = makeProcessor();
    prepare (*processor);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto notes = chord();

    return realtimeFactor (cpuSeconds,
                           [&]
                           {
                               processor->synth.allNotesOff (0, false);
                               midi.addEvents (notes, 0, -1, 0);
                           },
                           [&]
                           {
                               processor->processBlock (buffer, midi);
                               midi.clear();
                           });
}

double voicesAlone (double cpuSeconds, double modWheel)
{
    auto processor = makeProcessor();
    prepare (*processor);
    processor->synth.modWheel = modWheel;

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto notes = chord();

    return realtimeFactor (cpuSeconds,
                           [&]
                           {
                               processor->synth.allNotesOff (0, false);
                               midi.addEvents (notes, 0, -1, 0);
                           },
                           [&]
                           {
                               juce::ScopedNoDenormals noDenormals;
                               buffer.clear();
                               processor->synth.renderNextBlock (buffer, midi, 0, blockSize);
                               midi.clear();
                           });
}

double voicesAlone (double cpuSeconds) { return voicesAlone (cpuSeconds, 0.0); }
double voicesWithVibrato (double cpuSeconds) { return voicesAlone (cpuSeconds, 1.0); }

/** numBlocks blocks of stereo noise, played in a loop. */
struct Noise
{
    static constexpr int numBlocks = 64;

    Noise()
    {
        std::mt19937 random (7);
        std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);

        for (auto& channel : samples)
        {
            channel.resize ((size_t) (blockSize * numBlocks));

            for (auto& sample : channel)
                sample = uniform (random);
        }
    }

    void copyNextBlock (float* left, float* right)
    {
        const size_t offset = (size_t) (block * blockSize);
        std::copy_n (samples[0].data() + offset, blockSize, left);
        std::copy_n (samples[1].data() + offset, blockSize, right);
        block = (block + 1) % numBlocks;
    }

    std::vector<float> samples[2];
    int block = 0;
};

double reverbAlone (double cpuSeconds)
{
    AlgorithmicReverb reverb { 0.01f, 1.3f, 0.8f, 0.7f, 0.2f };
    applyReverbPreset (reverb, BinaryData::lullwick_roomvalepreset, (size_t) BinaryData::lullwick_roomvalepresetSize);
    reverb.prepare ((float) sampleRate);

    Noise noise;
    std::vector<float> left (blockSize), right (blockSize);
    float* channels[2] = { left.data(), right.data() };

    return realtimeFactor (cpuSeconds, [] {},
                           [&]
                           {
                               juce::ScopedNoDenormals noDenormals;
                               noise.copyNextBlock (left.data(), right.data());
                               reverb.process (channels, blockSize, 2);
                           });
}

double largeRoomAlone (double cpuSeconds)
{
    auto processor = makeProcessor();
    prepare (*processor);
    auto& room = processor->rooms[1];

    Noise noise;
    juce::AudioBuffer<float> buffer (2, blockSize);

    return realtimeFactor (cpuSeconds, [] {},
                           [&]
                           {
                               juce::ScopedNoDenormals noDenormals;
                               noise.copyNextBlock (buffer.getWritePointer (0), buffer.getWritePointer (1));
                               juce::dsp::AudioBlock<float> block (buffer);
                               room.process (juce::dsp::ProcessContextReplacing<float> (block));
                           });
}

/** The stock sampler on the nine embedded samples of the sample map, with
    the same release as ours: a whole sample. */
double stockSampler (double cpuSeconds)
{
    juce::Synthesiser synth;
    setUpStockSampler (synth, sampleRate);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto notes = chord();

    return realtimeFactor (cpuSeconds,
                           [&]
                           {
                               synth.allNotesOff (0, false);
                               midi.addEvents (notes, 0, -1, 0);
                           },
                           [&]
                           {
                               juce::ScopedNoDenormals noDenormals;
                               buffer.clear();
                               synth.renderNextBlock (buffer, midi, 0, blockSize);
                               midi.clear();
                           });
}

/** 0 when the peer cannot be loaded. */
double peerReverb (double cpuSeconds)
{
    std::string error;
    auto plugin = vsthost::Plugin::load (peerReverbPath, error);

    if (plugin == nullptr || plugin->getNumInputs() < 2 || plugin->getNumOutputs() < 2)
    {
        std::fprintf (stderr, "peer reverb not loaded: %s\n", error.c_str());
        return 0.0;
    }

    plugin->setSampleRate (sampleRate);
    plugin->setBlockSize (blockSize);
    plugin->resume();

    Noise noise;
    std::vector<float> input[2] = { std::vector<float> (blockSize), std::vector<float> (blockSize) };
    std::vector<std::vector<float>> output ((size_t) plugin->getNumOutputs(), std::vector<float> (blockSize));
    float* inputs[2] = { input[0].data(), input[1].data() };
    std::vector<float*> outputs;

    for (auto& channel : output)
        outputs.push_back (channel.data());

    const double factor = realtimeFactor (cpuSeconds, [] {},
                                          [&]
                                          {
                                              noise.copyNextBlock (inputs[0], inputs[1]);
                                              plugin->processReplacing (inputs, outputs.data(), blockSize);
                                          });
    plugin->suspend();
    return factor;
}

/** Each block's wall-clock time over blockTimingSeconds of the full chain,
    in the order played. */
std::vector<double> fullChainBlockSeconds()
{
    auto processor = makeProcessor();
    prepare (*processor);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto notes = chord();
    const int numBlocks = (int) (blockTimingSeconds * sampleRate / blockSize);
    std::vector<double> seconds;
    seconds.reserve ((size_t) numBlocks);

    for (int b = 0; b < numBlocks; ++b)
    {
        if (b % blocksPerChord == 0)
        {
            processor->synth.allNotesOff (0, false);
            midi.addEvents (notes, 0, -1, 0);
        }

        const double start = wallSeconds();
        processor->processBlock (buffer, midi);
        seconds.push_back (wallSeconds() - start);
        midi.clear();
    }

    return seconds;
}

//==============================================================================
double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;

    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

/** The value below which the given share of values lie. */
double percentile (std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;

    std::sort (values.begin(), values.end());
    return values[std::min (values.size() - 1, (size_t) (share * (double) values.size()))];
}

double largest (const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element (values.begin(), values.end());
}

const char* verdict (bool met) { return met ? "met" : "MISSED"; }
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    const double cpuSeconds = argc > 1 ? std::max (0.3, std::atof (argv[1])) : 3.0;

    // Memory first, on a heap that nothing else has used yet.
    const auto instances = measureInstances();

    std::printf ("Lullwick performance, %.0f Hz, blocks of %d, one core\n\n", sampleRate, blockSize);
    std::printf ("%-44s %12s %12s\n", "instances", "figure", "goal");
    std::printf ("%-44s %9.1f MB %9s MB  %s\n", "first instance, resident", instances.firstMegabytes, "<= 50",
                 verdict (instances.firstMegabytes <= 50.0));
    std::printf ("%-44s %9.1f MB %9s MB  %s\n", "further instance, resident (largest)", largest (instances.megabytes),
                 "<= 20", verdict (largest (instances.megabytes) <= 20.0));
    std::printf ("%-44s %9.1f ms\n", "first instance, creation", instances.firstCreateMs);
    std::printf ("%-44s %9.1f ms\n", "first instance, prepare", instances.firstPrepareMs);
    std::printf ("%-44s %9.1f ms %9s ms  %s\n", "further instance, creation (median)", median (instances.createMs), "<= 20",
                 verdict (median (instances.createMs) <= 20.0));
    std::printf ("%-44s %9.1f ms %9s ms  %s\n", "further instance, prepare (median)", median (instances.prepareMs), "<= 30",
                 verdict (median (instances.prepareMs) <= 30.0));

    for (size_t i = 0; i < instances.megabytes.size(); ++i)
        std::printf ("  instance %zu: %.1f MB, created in %.1f ms, prepared in %.1f ms\n", i + 2, instances.megabytes[i],
                     instances.createMs[i], instances.prepareMs[i]);

    std::fflush (stdout);

    // The machine may be shared: every row runs in several rounds, taken in
    // turn, and keeps its best round, the one least disturbed.
    using Row = double (*) (double);
    const Row rows[] = { fullChain, voicesAlone, reverbAlone, largeRoomAlone, stockSampler, peerReverb, voicesWithVibrato };
    double best[std::size (rows)] = {};
    std::vector<double> chainToPeer;

    // A second argument, a row's number from 0, runs that row alone (for a
    // profiler).
    const int only = argc > 2 ? std::atoi (argv[2]) : -1;

    for (int round = 0; round < numRounds; ++round)
    {
        double thisRound[std::size (rows)] = {};

        for (size_t r = 0; r < std::size (rows); ++r)
            if (only < 0 || (size_t) only == r)
                thisRound[r] = rows[r] (cpuSeconds / numRounds);

        for (size_t r = 0; r < std::size (rows); ++r)
            best[r] = std::max (best[r], thisRound[r]);

        if (thisRound[0] > 0.0 && thisRound[5] > 0.0)
            chainToPeer.push_back (thisRound[0] / thisRound[5]);
    }

    const double chain = best[0], voices = best[1], reverb = best[2], room = best[3], sampler = best[4], peer = best[5];
    const double vibratoVoices = best[6];

    std::printf ("\n%-44s %12s %12s\n", "realtime factor (audio s / CPU s)", "figure", "goal");
    std::printf ("%-44s %11.1fx %11s  %s\n", "full chain, 66 voices, Large, mix/space 0.5", chain, ">= 40x", verdict (chain >= 40.0));
    std::printf ("%-44s %11.1fx\n", "voices alone, 66", voices);
    std::printf ("%-44s %11.1fx\n", "voices alone, mod wheel at full", vibratoVoices);
    std::printf ("%-44s %11.1fx\n", "algorithmic reverb alone", reverb);
    std::printf ("%-44s %11.1fx\n", "Large room convolution alone", room);
    std::printf ("%-44s %11.1fx\n", "peer: stock SamplerVoice, 66 voices", sampler);
    std::printf ("%-44s %11.1fx\n", "peer: Dragonfly Room reverb", peer);

    const double voiceCost = sampler / voices;
    std::printf ("%-44s %11.2fx %11s  %s\n", "voices' cost / stock sampler's", voiceCost, "<= 1.5x", verdict (voiceCost <= 1.5));

    if (! chainToPeer.empty())
    {
        const double ratio = median (chainToPeer);
        std::printf ("%-44s %11.2fx %11s  %s\n", "full chain / Dragonfly Room (median round)", ratio, ">= 0.8x", verdict (ratio >= 0.8));
    }

    if (peer > 0.0)
    {
        const double reverbCost = peer / reverb;
        std::printf ("%-44s %11.2fx %11s  %s\n", "reverb's cost / Dragonfly Room's", reverbCost, "<= 0.5x", verdict (reverbCost <= 0.5));
    }

    if (only < 0)
    {
        const auto blockSeconds = fullChainBlockSeconds();
        const double blockDuration = blockSize / sampleRate;
        const auto share = [&] (double seconds) { return 100.0 * seconds / blockDuration; };
        const double worst = share (largest (blockSeconds));

        std::printf ("\n%-44s %12s %12s\n", "full chain, one block's time / its duration", "figure", "goal");
        std::printf ("%-44s %11.1f%%\n", "median block", share (median (blockSeconds)));
        std::printf ("%-44s %11.1f%%\n", "99th percentile block", share (percentile (blockSeconds, 0.99)));
        std::printf ("%-44s %11.1f%% %11s  %s\n", "worst block", worst, "<= 20%", verdict (worst <= 20.0));
    }

    return 0;
}
