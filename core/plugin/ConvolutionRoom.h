#pragma once

#include "core/kit/PartitionedConvolver.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/** A convolution room: a stereo response from a WAV file, resampled to the
    host's rate and normalised to a fixed energy, applied with no latency.

    The room's input is one mono signal: the voices write the same sum to
    both channels, so the first channel is read and convolved with the
    response's left channel into the first output and with its right channel
    into the second. A mono response serves both.

    The response is read once, at its file's rate; prepare resamples it when
    the rate changes and prepares the convolution (both off the audio
    thread). process neither allocates nor waits. An unprepared room leaves
    its block as it is.
*/
class ConvolutionRoom
{
public:
    /** Reads a WAV file's first two channels; returns false, keeping the
        response held so far, if the data is no audio file. */
    bool loadImpulseResponse (const void* data, size_t numBytes);

    /** Prepares for blocks of up to spec.maximumBlockSize at spec.sampleRate
        and clears the room. Not on the audio thread. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    void reset() noexcept;

    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    /** The room adds no latency. */
    int getLatency() const noexcept { return 0; }

private:
    void prepareResponseFor (double sampleRate);

    juce::AudioBuffer<float> fileResponse;
    double fileSampleRate = 0.0;

    juce::AudioBuffer<float> response; // resampled and normalised
    double responseSampleRate = 0.0;

    PartitionedConvolver convolver;
};
