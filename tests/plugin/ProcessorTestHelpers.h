/*
 * Prepares a processor, sets its parameters and renders it offline, in place of a host. A test
 * gets an instance from makePrepared, may change parameters, then passes timed MIDI to render and
 * inspects the returned audio or the voices still sounding. The processor keeps its state between
 * calls, while sample positions start again at 0 in each render.
 */
#pragma once

#include "core/plugin/LulloAudioProcessor.h"

#include <memory>
#include <vector>

/** Test helpers that drive the processor as a host does: prepared, then fed
    blocks of audio with their MIDI. */
namespace processortest
{
struct TimedMessage
{
    int sample;
    juce::MidiMessage message;
};

inline std::unique_ptr<LulloAudioProcessor> makePrepared (double sampleRate = 44100.0, int blockSize = 512,
                                                          bool mono = false)
{
    auto processor = std::make_unique<LulloAudioProcessor>();

    // The bus layout is chosen before preparation, so that prepareToPlay already sees the final
    // channel count.
    if (mono)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (juce::AudioChannelSet::mono());
        processor->setBusesLayout (layout);
    }

    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

inline void setParameter (LulloAudioProcessor& processor, ParameterIndex index, float normalised)
{
    // The value is in the 0 to 1 range, and setValue, unlike setValueNotifyingHost, sends no
    // change message to listeners.
    processor.getParameters()[index]->setValue (normalised);
}

/** Renders numSamples in blocks of blockSize; each message is placed in the
    block that holds its sample. */
inline juce::AudioBuffer<float> render (LulloAudioProcessor& processor, int numSamples, int blockSize,
                                        const std::vector<TimedMessage>& messages = {})
{
    const int numChannels = processor.getTotalNumOutputChannels();
    juce::AudioBuffer<float> output (numChannels, numSamples);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        // The last block may be shorter: 1000 samples in blocks of 512 give 512 and then 488.
        const int length = juce::jmin (blockSize, numSamples - start);
        block.setSize (numChannels, length, false, false, true);
        midi.clear();

        // The whole list is scanned for every block, so messages need not be sorted. With blocks
        // of 512, a message at sample 600 goes into the second block at offset 88; one at or past
        // numSamples is never sent.
        for (const auto& timed : messages)
            if (timed.sample >= start && timed.sample < start + length)
                midi.addEvent (timed.message, timed.sample - start);

        processor.processBlock (block, midi);

        for (int channel = 0; channel < numChannels; ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
    }

    return output;
}

inline TimedMessage noteOn (int sample, int note, float velocity = 0.8f)
{
    return { sample, juce::MidiMessage::noteOn (1, note, velocity) };
}

inline TimedMessage noteOff (int sample, int note)
{
    return { sample, juce::MidiMessage::noteOff (1, note) };
}

inline int countActiveVoices (LulloAudioProcessor& processor)
{
    int active = 0;
    for (int i = 0; i < processor.synth.getNumVoices(); ++i)
        active += processor.synth.getVoice (i)->isVoiceActive() ? 1 : 0;
    return active;
}

// False at the first NaN or infinity; an empty buffer counts as finite.
inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;
    return true;
}
} // namespace processortest
