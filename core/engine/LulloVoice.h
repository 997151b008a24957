#pragma once

#include "core/kit/Biquad4.h"
#include "core/kit/FadeRamp.h"
#include "core/kit/Float4.h"
#include "core/kit/MonoDelayLine.h"
#include "core/kit/NoteEnvelope.h"
#include "core/kit/VibratoLfo.h"

#include <juce_audio_basics/juce_audio_basics.h>

class LulloSound;
class LulloSynth;
struct VoiceChainLane;
template <int lanes>
class SampleHeads;

/** One note of the music box: the sample (forward or reversed) read at the
    note's pitch, an envelope, a resonator tuned to the note that the
    Character setting mixes in, a low-pass and a mod-wheel vibrato that fades
    in over the first 1.3 seconds.

    All four lanes of the filters carry the same signal; lane 0 is the
    voice's output. The comb line, which would carry the same value in every
    lane too, holds one float per frame, and only as many frames as the
    longest delay any note can ask for at the prepared rate; the vibrato's
    fade-in reads the synthesiser's one table. A voice renders nothing until
    it has been prepared.

    The synthesiser renders its voices through VoiceGroup, four at a time as
    the lanes of one chain; each stage of the chain (VoiceChain) and of the
    sample reading (SampleHeads) is one template for both shapes. */
class LulloVoice : public juce::SynthesiserVoice
{
public:
    explicit LulloVoice (LulloSynth& owner);
    ~LulloVoice() override;

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                    int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newPitchWheelValue) override;
    void controllerMoved (int controllerNumber, int newControllerValue) override;
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    /** Sets the resonator and the vibrato fade-in up for the processor's
        rate, sizes and clears the comb and clears the band-pass. Allocates:
        never on the audio thread. */
    void prepare (double sampleRate);

    /** The comb line's length at a rate: enough frames for the longest delay
        any MIDI note can ask for, so that every read returns what a line of
        combFrames would, and never more than combFrames. */
    static int combLengthFor (double sampleRate) noexcept;

    /** Recomputes the band-pass and the comb delay from resonatorFrequency
        and resonatorSampleRate. */
    void updateResonator();

    /** The longest comb line, for rates at which the notes' delays would
        need more. */
    static constexpr int combFrames = 64000;

    // Written by the processor before every block, taken over at note start.
    float characterAmount = 0.0f;
    float characterDetune = 0.0f;
    bool reversePlayback = false;

    /** A copy of what the voice keeps to itself, for tests and diagnostics;
        playing never needs it. */
    struct Inspection
    {
        double playPosition;
        float playingAmount;
        bool playingReverse;
        float resonatorSampleRate;
        float resonatorFrequency;
        float combDelay;
        int combLength; // 0 while the comb has no buffer
        Biquad4 bandPass, lowPass;
        const float* fadeTable;
        int fadeLength;
    };

    Inspection inspect() const noexcept;

private:
    // The group is this voice's own rendering, four voices at a time.
    friend class VoiceGroup;

    /** What reading the sample needs for one block. */
    struct SampleReader
    {
        const float* source = nullptr;
        int end = 0;
        const LulloSound* sound = nullptr;
        double depth = 0.0;
        double steadyStep = 0.0;
    };

    static constexpr int chunkLength = 128;

    /** Checks that the voice has something to play (stopping a note that
        cannot play) and sets the block's reading up; false when it renders
        nothing. */
    bool beginBlock (SampleReader& reader);

    /** The voice's block from beginBlock on, alone; frees the voice when its
        sample ends. */
    void renderAlone (const SampleReader& reader, float* left, float* right, int numSamples);

    /** Reads, interpolates and envelopes up to count samples into
        dry[0], dry[stride], ... and moves the play position on; stops after
        the sample that passes the end, and sets finished then. Returns the
        samples read. Without vibrato, the silent vibrato's steps are taken
        at the end, or added to vibratoStepsOwed for the caller to take. */
    int readDrySamples (const SampleReader& reader, float* dry, int stride, int count, bool& finished,
                        int* vibratoStepsOwed = nullptr);

    /** readDrySamples for a block with vibrato. */
    int readVibratoSamples (const SampleReader& reader, float* dry, int stride, int count, bool& finished);

    /** Reads through head with the envelope's gain, stepping by stepAt. */
    template <typename StepAt>
    int readEnveloped (SampleHeads<1>& head, float* dry, int stride, int count, StepAt&& stepAt) noexcept;

    /** After samples read without vibrato up to position: the fade-in,
        which is not heard, steps on by as many samples. */
    void endSilentRead (double position, int samples) noexcept;

    /** No vibrato this block, and an envelope stage that holds one level. */
    bool isSteady (const SampleReader& reader) const noexcept;

    /** The envelope's sustain and release stages hold one level, which
        getSteadyLevel gives, without changing state. */
    bool envelopeHoldsLevel() const noexcept;
    float getSteadyLevel() const noexcept;

    /** The steady level times the note's gain: the gain of every sample
        read while the level holds. */
    float getSteadyGain() const noexcept;

    /** Leaves the envelope's value where the steps it was not asked for
        would have left it. */
    void holdSteadyLevel() noexcept;

    double getPlayPosition() const noexcept { return playPosition; }

    /** Runs dry (every stride-th float) through the resonator, comb and
        low-pass, adding the result to the output channels. */
    void resonateAndFilter (const float* dry, int stride, int count, float* left, float* right);

    /** The filters, comb and gains, as a lane of the chain. */
    VoiceChainLane getChainLane() noexcept;

    /** The comb's share of the mix: none for a reversed note. */
    float getResonatorMix() const noexcept;

    const LulloSound* getPlayingSound() const;
    void startReverseNote (const LulloSound& sound, float velocity, float noteSpan, double step);
    double getPitchStep (double semitones, const LulloSound& sound) const;

    double pitchRatio = 0.0;
    double playPosition = 0.0;
    float noteGain = 0.0f;

    float playingAmount = 0.0f;
    float playingDetune = 0.0f;
    float vibratoDepth = 0.5f;

    NoteEnvelope envelope;
    VibratoLfo vibrato;

    Float4 resonatorSampleRate = zero();
    Float4 resonatorFrequency = splat (100.0f);
    Float4 combGain = splat (0.5f);
    Float4 combDelay = zero();
    Biquad4 bandPass;
    MonoDelayLine comb;
    Float4 combFeedback = splat (0.76f);

    LulloSynth* owner = nullptr;

    Biquad4 lowPass;
    FadeRamp fadeIn;

    bool playingReverse = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LulloVoice)
};
