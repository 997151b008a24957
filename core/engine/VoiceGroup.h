#pragma once

#include "core/engine/LulloVoice.h"
#include "core/engine/VoiceChain.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Up to four sounding voices rendered as the four lanes of one chain: lane
    k is voice k, with that voice's own coefficients, filter state and comb
    line. The group reads its voices' samples together while they all hold
    their level without vibrato, and each voice on its own otherwise; the
    lanes' outputs are added to the mix in voice order, so the sum is the
    one the voices make one after another, bit for bit. */
class VoiceGroup
{
public:
    static constexpr int maxVoices = 4;

    /** Renders the voices in order, as each one's renderNextBlock would, with
        the output bit for bit the same: the sounding voices run four at a
        time as one group. Other kinds of voice render on their own, in their
        place in the order. */
    static void renderInGroups (juce::SynthesiserVoice* const* voices, int numVoices,
                                juce::AudioBuffer<float>& output, int startSample, int numSamples);

private:
    using SampleReader = LulloVoice::SampleReader;

    /** Voices that have begun their blocks. */
    VoiceGroup (LulloVoice* const* groupVoices, const SampleReader* groupReaders, int count) noexcept;

    /** The group's block; a voice whose sample ends inside it is freed, and
        the others then go on alone. */
    void render (float* left, float* right, int numSamples) noexcept;

    /** Every lane's dry samples for a chunk, interleaved. While all voices
        hold their level without vibrato, the lanes read together; a lane
        that ends, or any other case, goes on with the voice's own reading.
        The vibrato steps that the lanes owe are added to vibratoSteps. */
    void readDry (float* dry, int count, int* counts, bool* finished, int* vibratoSteps) noexcept;

    bool allSteady() const noexcept;

    /** Reads the lanes together until the chunk is done or a lane passes
        its end (that sample included), stepping their silent vibratos on;
        returns the samples read. */
    int readSteadyLanes (float* dry, int count) noexcept;

    /** Steps the lanes' silent vibratos on by the steps owed, the steps all
        lanes owe as vectors. */
    void advanceVibratos (const int* steps) noexcept;

    struct VibratoLanes;

    LulloVoice* voices[maxVoices] = {};
    const SampleReader* readers = nullptr;
    int numVoices = 0;
    VoiceChainLane lanes[maxVoices] = {};
};
