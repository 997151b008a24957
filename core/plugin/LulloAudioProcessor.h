#pragma once

#include "core/engine/LulloSynth.h"
#include "core/plugin/ConvolutionRoom.h"
#include "core/plugin/MidiMessageFifo.h"
#include "core/plugin/ParameterTable.h"
#include "core/assets/SettingsStore.h"
#include "core/plugin/TineSounds.h"
#include "core/kit/SmoothedValue4.h"
#include "reverb/AlgorithmicReverb.h"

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

    /** Makes the window for a processor. The editor sits in a layer above
        this one, so the plug-in's entry point hands its maker in; a processor
        made without one (as the tests make it) has no window. */
    using EditorFactory = juce::AudioProcessorEditor* (*) (LulloAudioProcessor&);

    explicit LulloAudioProcessor (EditorFactory editorFactory = nullptr);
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

    /** The notes waiting in pendingUiNotes, added to midi at sample
        positions that keep their order and relative spacing, squeezed into
        the block; then pendingUiNotes is emptied. Audio thread only. When
        the editor holds pendingUiNotesLock this does nothing and the notes
        wait for the next block. */
    void mergePendingUiNotes (juce::MidiBuffer& midi, int numSamples);

    /** Queues a note played on the window's comb for the next block, stamped
        with now (the millisecond counter), and drops the waiting notes
        stamped more than pendingNoteLifetimeMs before now, so the queue stays
        short while no block takes it. Takes pendingUiNotesLock; message
        thread. */
    void addPendingUiNote (const juce::MidiMessage& note, juce::uint32 now);

    /** Comb notes older than this are dropped if no audio block took them. */
    static constexpr juce::uint32 pendingNoteLifetimeMs = 500;

    /** What the Character choices give every voice. */
    static constexpr float characterAmounts[4] = { 0.0f, 1.0f, 0.5f, 0.0f };
    static constexpr float characterDetunes[4] = { 0.0f, 0.12f, 0.07f, 0.0f };

    /** The most samples the rooms, the mixer and the reverb buffers are
        prepared for: a longer host block plays in sections of this size.
        Hosts use a few thousand at most; preparing the convolution for
        whatever block size a host announces let an absurd one take
        gigabytes. */
    static constexpr int maxSectionSize = 8192;

    /** Samples in each reverb buffer: always a whole section. */
    static constexpr int reverbBufferSamples = 65536;
    static_assert (maxSectionSize <= reverbBufferSamples, "a section must fit the reverb buffers");

    /** A lower host rate is raised to this one; the samples and responses
        are recorded at it. */
    static constexpr double lowestSampleRate = 44100.0;

    /** The highest rate audio interfaces offer. A higher rate, or one that
        is not finite, is not used (the rooms would resample their responses
        to it and the voices size their tables by it, without bound): the
        plug-in stays silent until the host prepares it at a usable rate. */
    static constexpr double highestSampleRate = 768000.0;

    /** The most host MIDI, in bytes, that a block can carry without the
        audio thread growing its working copy. */
    static constexpr int reservedMidiBytes = 65536;

    /** Room for the comb's notes of half a second of fast dragging (each
        takes 9 bytes in a MIDI buffer), reserved once. */
    static constexpr int reservedUiNoteBytes = 4096;

    /** The longest MIDI message that reaches the editor's queue and the
        voices: every channel message fits. A longer one arrives as an empty
        system-exclusive message at its place. */
    static constexpr int maxPassedMessageBytes = 3;

    /** The decoded samples, shared with every other instance in the process. */
    std::shared_ptr<const TineSounds> tineSounds;

    LulloSynth synth;
    std::array<ConvolutionRoom, 2> rooms;
    int currentRoom = -1;
    juce::dsp::DryWetMixer<float> roomMixer;
    juce::dsp::Gain<float> roomGain;
    MidiMessageFifo guiMidiFifo;

    /** Per-voice factor of the Character detune, so that the voices of a
        chord spread around the note instead of all drifting one way. */
    std::array<float, numVoices> voiceSpread {};

    SmoothedValue4 volumeGain { 0.5f };
    SmoothedValue4 spaceGain { 0.0f };

    juce::CriticalSection pendingUiNotesLock;
    juce::MidiBuffer pendingUiNotes;

    /** Fully wet; it turns a copy of the mix in reverbBuffers into its tail. */
    AlgorithmicReverb reverb { 0.01f, 1.3f, 0.8f, 0.7f, 0.2f };
    juce::HeapBlock<float> reverbBuffers[2];
    int reverbBufferSize = 0;

    /** The plug-in's settings file, shared by every instance on the machine;
        the editor keeps its zoom and minified state there. */
    SettingsStore settings { "Lullwick", "Tarnholm" };

private:
    void addParametersFromDescriptors();
    void addVoices();
    void loadSampleSounds();
    void loadImpulseResponses();
    void allocateReverbBuffers (int numSamples);
    void loadBuiltInReverbPreset();
    void clearPendingUiNotes();

    float getNormalisedValue (ParameterIndex index) const;
    int getChoiceIndex (ParameterIndex index) const;

    /** Copies source into the empty destination, a long message replaced by
        an empty system-exclusive one, in time linear in the events. */
    static void copyShortMessages (const juce::MidiBuffer& source, juce::MidiBuffer& destination);
    void readModWheel (const juce::MidiBuffer& midi);
    void handCharacterToVoices();
    void selectRoom();
    void setOutputRamps (int numSamples);
    void renderSection (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int startSample, int numSamples);
    void runReverb (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples);
    void applyOutputGains (juce::AudioBuffer<float>& buffer, int startSample, int numSamples);

    // The host's MIDI joined by the comb's notes, and the slice of it that one
    // section of an oversized block plays; both sized at construction so the
    // audio thread does not allocate for them.
    juce::MidiBuffer blockMidi, sectionMidi;

    // The comb notes that a purge keeps, swapped with pendingUiNotes.
    juce::MidiBuffer keptUiNotes;

    EditorFactory editorFactory = nullptr;

    // The section size the rooms and the mixer were prepared for; 0 until
    // the host prepares at a usable rate, and no audio is rendered before.
    int preparedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LulloAudioProcessor)
};
