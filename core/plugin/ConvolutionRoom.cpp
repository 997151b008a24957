#include "core/plugin/ConvolutionRoom.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>

namespace
{
/** The energy a normalised response has: its louder channel's sum of squares
    is brought to this value squared. */
constexpr float normalisedMagnitude = 0.125f;

/** Below this sum of squares a response is taken as silent and left as it is. */
constexpr float silentSumOfSquares = 1e-8f;

juce::AudioBuffer<float> unitImpulse()
{
    juce::AudioBuffer<float> impulse (1, 1);
    impulse.setSample (0, 0, 1.0f);
    return impulse;
}

/** The response at another rate: the framework's resampler run over the
    whole of it, to the length the rates' ratio gives. */
juce::AudioBuffer<float> resample (const juce::AudioBuffer<float>& source, double sourceRate, double targetRate)
{
    if (sourceRate == targetRate)
        return source;

    const double ratio = sourceRate / targetRate;
    const int length = juce::roundToInt (juce::jmax (1.0, source.getNumSamples() / ratio));

    juce::AudioBuffer<float> input (source);
    juce::MemoryAudioSource memory (input, false);
    juce::ResamplingAudioSource resampler (&memory, false, source.getNumChannels());
    resampler.setResamplingRatio (ratio);
    resampler.prepareToPlay (length, sourceRate);

    juce::AudioBuffer<float> result (source.getNumChannels(), length);
    resampler.getNextAudioBlock ({ &result, 0, length });
    return result;
}

/** Scales every channel alike so that the louder one's sum of squares
    (summed in float, sample after sample) meets normalisedMagnitude. */
void normalise (juce::AudioBuffer<float>& buffer)
{
    float loudest = 0.0f;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        const float* samples = buffer.getReadPointer (c);
        float sum = 0.0f;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            sum = sum + samples[i] * samples[i];

        loudest = juce::jmax (loudest, sum);
    }

    if (loudest < silentSumOfSquares)
        return;

    buffer.applyGain (normalisedMagnitude / std::sqrt (loudest));
}
} // namespace

bool ConvolutionRoom::loadImpulseResponse (const void* data, size_t numBytes)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (data, numBytes, false), true));

    if (reader == nullptr || reader->lengthInSamples <= 0)
        return false;

    const int numChannels = juce::jlimit (1, PartitionedConvolver::maxChannels, (int) reader->numChannels);
    fileResponse.setSize (numChannels, (int) reader->lengthInSamples);
    reader->read (fileResponse.getArrayOfWritePointers(), numChannels, 0, fileResponse.getNumSamples());
    fileSampleRate = reader->sampleRate;
    responseSampleRate = 0.0;
    return true;
}

void ConvolutionRoom::prepareResponseFor (double sampleRate)
{
    if (responseSampleRate == sampleRate && response.getNumSamples() > 0)
        return;

    if (fileResponse.getNumSamples() == 0)
    {
        // No response: the room passes its input as it is.
        response = unitImpulse();
    }
    else
    {
        response = resample (fileResponse, fileSampleRate, sampleRate);
        normalise (response);
    }

    responseSampleRate = sampleRate;
}

void ConvolutionRoom::prepare (const juce::dsp::ProcessSpec& spec)
{
    prepareResponseFor (spec.sampleRate);
    convolver.prepare (response.getArrayOfReadPointers(), response.getNumChannels(), response.getNumSamples(),
                       (int) spec.maximumBlockSize);
}

void ConvolutionRoom::reset() noexcept { convolver.reset(); }

void ConvolutionRoom::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto& block = context.getOutputBlock();

    if (! convolver.isPrepared() || block.getNumChannels() == 0)
        return;

    const int numOutputs = juce::jmin ((int) block.getNumChannels(), PartitionedConvolver::maxChannels);
    float* outputs[PartitionedConvolver::maxChannels] = {};

    for (int c = 0; c < numOutputs; ++c)
        outputs[c] = block.getChannelPointer ((size_t) c);

    // A mono response answers both outputs alike.
    if (response.getNumChannels() == 1 && numOutputs == 2)
    {
        convolver.process (outputs[0], outputs, 1, (int) block.getNumSamples());
        std::copy_n (outputs[0], block.getNumSamples(), outputs[1]);
        return;
    }

    convolver.process (outputs[0], outputs, numOutputs, (int) block.getNumSamples());
}
