#pragma once

// The peer our voices are measured against: the framework's stock sampler
// with as many voices as ours, on the same nine embedded samples.

#include "core/engine/SampleMap.h"
#include "core/plugin/LulloAudioProcessor.h"

#include <BinaryData.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

/** Fills synth with stock voices and one stock sound per sample of the
    sample map, with the same release as ours: a whole sample. */
inline void setUpStockSampler (juce::Synthesiser& synth, double sampleRate)
{
    for (int i = 0; i < LulloAudioProcessor::numVoices; ++i)
        synth.addVoice (new juce::SamplerVoice());

    juce::WavAudioFormat wav;

    for (const auto& row : sampleMap)
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource (row.resourceName, size);
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (new juce::MemoryInputStream (data, (size_t) size, false), true));

        juce::BigInteger notes;
        notes.setRange (row.lowestNote, row.highestNote - row.lowestNote + 1, true);
        const double seconds = (double) reader->lengthInSamples / reader->sampleRate;
        synth.addSound (new juce::SamplerSound (row.resourceName, *reader, notes, row.rootNote, 0.0, seconds, seconds));
    }

    synth.setCurrentPlaybackSampleRate (sampleRate);
}
