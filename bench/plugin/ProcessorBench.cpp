// The processor driven directly, as a host drives it: 44.1 kHz, blocks of
// 512 samples. Each case reports its realtime factor (seconds of audio
// rendered per second of CPU). The baseline renders the same 66-note chord on
// the same samples through the framework's stock sampler voice, without the
// rooms, the resonator or the vibrato.

#include "bench/plugin/StockSampler.h"
#include "core/plugin/LulloAudioProcessor.h"
#include "core/engine/SampleMap.h"

#include <BinaryData.h>

#include <benchmark/benchmark.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

// Long enough that the longest note of the chord is still sounding, short
// enough that the shortest (about 2.5 s at note 96) has not ended.
constexpr int blocksPerChord = 200;

juce::MidiBuffer chordOf (int lowestNote, int highestNote)
{
    juce::MidiBuffer midi;
    for (int note = lowestNote; note <= highestNote; ++note)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    return midi;
}

void reportRealtimeFactor (benchmark::State& state)
{
    const double audioSeconds = (double) state.iterations() * blockSize / sampleRate;
    state.counters["realtime"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    state.SetItemsProcessed (state.iterations() * blockSize);
}

/** Renders blocks, restarting the chord every blocksPerChord blocks so that
    its notes sound throughout. */
template <typename Restart, typename Render>
void runBlocks (benchmark::State& state, Restart&& restart, Render&& render)
{
    int blockIndex = 0;

    for (auto _ : state)
    {
        if (blockIndex++ % blocksPerChord == 0)
            restart();

        render();
    }

    reportRealtimeFactor (state);
}

void processorCase (benchmark::State& state, int lowestNote, int highestNote)
{
    auto processor = std::make_unique<LulloAudioProcessor>();
    processor->getParameters()[roomParameter]->setValue (1.0f);
    processor->getParameters()[roomMixParameter]->setValue (0.5f);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto chord = chordOf (lowestNote, highestNote);

    runBlocks (state,
               [&]
               {
                   processor->synth.allNotesOff (0, false);
                   midi.addEvents (chord, 0, -1, 0);
               },
               [&]
               {
                   processor->processBlock (buffer, midi);
                   benchmark::DoNotOptimize (buffer.getReadPointer (0));
               });
}

void BM_Processor66Voices (benchmark::State& state) { processorCase (state, 31, 96); }
void BM_ProcessorOneVoice (benchmark::State& state) { processorCase (state, 60, 60); }
void BM_ProcessorNoNote (benchmark::State& state) { processorCase (state, 1, 0); }

/** The stock sampler on the nine embedded samples of the sample map, with
    the same release as ours: a whole sample. */
void BM_StockSampler66Voices (benchmark::State& state)
{
    juce::Synthesiser synth;
    setUpStockSampler (synth, sampleRate);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto chord = chordOf (31, 96);

    runBlocks (state,
               [&]
               {
                   synth.allNotesOff (0, false);
                   midi.addEvents (chord, 0, -1, 0);
               },
               [&]
               {
                   buffer.clear();
                   synth.renderNextBlock (buffer, midi, 0, blockSize);
                   midi.clear();
                   benchmark::DoNotOptimize (buffer.getReadPointer (0));
               });
}
} // namespace

BENCHMARK (BM_Processor66Voices)->MinTime (3.0);
BENCHMARK (BM_ProcessorOneVoice)->MinTime (3.0);
BENCHMARK (BM_ProcessorNoNote)->MinTime (3.0);
BENCHMARK (BM_StockSampler66Voices)->MinTime (3.0);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
