#pragma once

#include "core/LulloSynth.h"
#include "core/ParameterDescriptor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

/** The plug-in: a sampled music box with two convolution rooms, a reverb send
    and an output volume, driven by five host parameters. */
class LulloAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numVoices = 66;
    static constexpr int32_t stateVersion = 0x00010002;

    LulloAudioProcessor();
    ~LulloAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    LulloSynth synth;
    std::array<juce::dsp::Convolution, 2> rooms;
    int currentRoom = -1;
    juce::dsp::DryWetMixer<float> roomMixer;
    juce::dsp::Gain<float> roomGain;

    /** Per-voice factor of the Character detune, so that the voices of a
        chord spread around the note instead of all drifting one way. */
    std::array<float, numVoices> voiceSpread {};

    juce::CriticalSection pendingUiNotesLock;
    juce::MidiBuffer pendingUiNotes;

private:
    void addParametersFromDescriptors();
    void loadSampleSounds();
    void loadImpulseResponses();
    void fillVoiceSpread();
    void clearPendingUiNotes();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LulloAudioProcessor)
};
