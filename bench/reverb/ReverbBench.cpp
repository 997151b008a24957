// The algorithmic reverb alone on stereo noise at 44.1 kHz in blocks of 512
// samples, set up from the built-in preset as the plug-in uses it, beside a
// peer: Debian's Dragonfly Room reverb (package dragonfly-reverb-vst) loaded
// through our VST2 test host, fed the same noise. Each case reports its
// realtime factor, seconds of audio per second of CPU; the peer case is
// skipped when its library is not installed.

#include "reverb/AlgorithmicReverb.h"
#include "reverb/ReverbParameterTable.h"

#include <BinaryData.h>
#include <VstHost.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr float sampleRate = 44100.0f;
constexpr int blockSize = 512;
constexpr int numBlocks = 64;
const char* const peerPath = "/usr/lib/lxvst/DragonflyRoomReverb-vst.so";

/** numBlocks blocks of stereo noise, channel-major, played in a loop. */
std::vector<std::vector<float>> makeNoise()
{
    std::mt19937 random (7);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    std::vector<std::vector<float>> channels (2, std::vector<float> ((size_t) (blockSize * numBlocks)));

    for (auto& channel : channels)
        for (auto& sample : channel)
            sample = uniform (random);

    return channels;
}

void reportRealtimeFactor (benchmark::State& state)
{
    state.counters["realtime"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                     benchmark::Counter::kIsRate);
}

void lullwickReverb (benchmark::State& state)
{
    const auto noise = makeNoise();
    auto reverb = std::make_unique<AlgorithmicReverb> (0.01f, 1.3f, 0.8f, 0.7f, 0.2f);
    applyReverbPreset (*reverb, BinaryData::lullwick_roomvalepreset, (size_t) BinaryData::lullwick_roomvalepresetSize);
    reverb->prepare (sampleRate);

    std::vector<float> left (blockSize), right (blockSize);
    float* channels[2] = { left.data(), right.data() };
    int block = 0;

    for (auto _ : state)
    {
        const size_t offset = (size_t) (block * blockSize);
        std::copy_n (noise[0].data() + offset, blockSize, left.data());
        std::copy_n (noise[1].data() + offset, blockSize, right.data());
        reverb->process (channels, blockSize, 2);
        benchmark::DoNotOptimize (left.data());
        block = (block + 1) % numBlocks;
    }

    reportRealtimeFactor (state);
}

void dragonflyRoomReverb (benchmark::State& state)
{
    std::string error;
    auto plugin = vsthost::Plugin::load (peerPath, error);

    if (plugin == nullptr || plugin->getNumInputs() < 2 || plugin->getNumOutputs() < 2)
    {
        state.SkipWithError (("peer not loaded: " + error).c_str());
        return;
    }

    plugin->setSampleRate (sampleRate);
    plugin->setBlockSize (blockSize);
    plugin->resume();

    const auto noise = makeNoise();
    std::vector<float> input[2] = { std::vector<float> (blockSize), std::vector<float> (blockSize) };
    std::vector<std::vector<float>> output ((size_t) plugin->getNumOutputs(), std::vector<float> (blockSize));
    float* inputs[2] = { input[0].data(), input[1].data() };
    std::vector<float*> outputs;
    for (auto& channel : output)
        outputs.push_back (channel.data());

    int block = 0;

    for (auto _ : state)
    {
        const size_t offset = (size_t) (block * blockSize);
        std::copy_n (noise[0].data() + offset, blockSize, input[0].data());
        std::copy_n (noise[1].data() + offset, blockSize, input[1].data());
        plugin->processReplacing (inputs, outputs.data(), blockSize);
        benchmark::DoNotOptimize (outputs[0]);
        block = (block + 1) % numBlocks;
    }

    reportRealtimeFactor (state);
    plugin->suspend();
}
} // namespace

BENCHMARK (lullwickReverb)->MinTime (2.0);
BENCHMARK (dragonflyRoomReverb)->MinTime (2.0);

BENCHMARK_MAIN();
