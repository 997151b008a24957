/*
 * Gathers sounding voices into groups of up to four and renders each group chunk by chunk. For a
 * chunk, the dry samples are read into an interleaved buffer, the vibrato steps still owed are
 * made up, and one chain filters the lanes and adds them to the mix. The chain holds copies of the
 * voices' filter state, so that state must be stored back before a voice filters on its own. Once
 * a sample ends, the group breaks up and the remaining voices finish the block singly.
 */
#include "core/engine/VoiceGroup.h"

#include "core/engine/SampleHeads.h"

#include <algorithm>

/** The lanes' vibrato phases as one vector, stepped with the same additions
    and wraps as each oscillator's own silent steps. */
struct VoiceGroup::VibratoLanes
{
    explicit VibratoLanes (const VoiceGroup& g) noexcept : group (g)
    {
        alignas (16) float phases[maxVoices] = {}, increments[maxVoices] = {};

        // Lanes without a voice keep phase 0 and increment 0, so they never reach the cycle and
        // never trigger the wrap.
        for (int l = 0; l < group.numVoices; ++l)
        {
            phases[l] = group.voices[l]->vibrato.phase;
            increments[l] = group.voices[l]->vibrato.phaseIncrement;
        }

        phase = _mm_load_ps (phases);
        increment = _mm_load_ps (increments);
    }

    void step() noexcept
    {
        phase = phase + increment;

        // One lane reaching the cycle sends all lanes through their oscillators, so the phases are
        // stored first and reloaded after folding.
        if (_mm_movemask_ps (_mm_cmpge_ps (phase.v, cycle.v)) != 0)
        {
            // The rare wrap, lane by lane as the oscillator does it.
            store();

            alignas (16) float phases[maxVoices] = {};
            for (int l = 0; l < group.numVoices; ++l)
            {
                group.voices[l]->vibrato.foldPhase();
                phases[l] = group.voices[l]->vibrato.phase;
            }

            phase = _mm_load_ps (phases);
        }
    }

    void store() const noexcept
    {
        alignas (16) float phases[maxVoices];
        _mm_store_ps (phases, phase.v);

        for (int l = 0; l < group.numVoices; ++l)
            group.voices[l]->vibrato.phase = phases[l];
    }

    const VoiceGroup& group;
    Float4 phase, increment;
    const Float4 cycle = splat (6.2831855f);
};

// Only the pointer to the readers is kept, so the caller's array must outlive the group.
VoiceGroup::VoiceGroup (LulloVoice* const* groupVoices, const SampleReader* groupReaders, int count) noexcept
    : readers (groupReaders), numVoices (count)
{
    for (int l = 0; l < numVoices; ++l)
    {
        voices[l] = groupVoices[l];
        lanes[l] = voices[l]->getChainLane();
    }
}

void VoiceGroup::readDry (float* dry, int count, int* counts, bool* finished, int* vibratoSteps) noexcept
{
    int start = 0;

    if (allSteady())
        start = readSteadyLanes (dry, count);

    for (int l = 0; l < numVoices; ++l)
    {
        // A lane that read its last sample together with the others.
        finished[l] = start > 0 && voices[l]->getPlayPosition() > readers[l].end;
        // Samples already read together count for every lane; a lane that has not finished adds
        // its own below.
        counts[l] = start;

        // Lane l continues in its own column: with start 10 and l 2, it writes from dry[42] on,
        // every fourth float.
        if (start < count && ! finished[l])
            counts[l] += voices[l]->readDrySamples (readers[l], dry + maxVoices * start + l, maxVoices, count - start,
                                                    finished[l], &vibratoSteps[l]);
    }
}

bool VoiceGroup::allSteady() const noexcept
{
    for (int l = 0; l < numVoices; ++l)
        if (! voices[l]->isSteady (readers[l]))
            return false;

    return true;
}

// Call only when allSteady() holds: one gain and one step per lane serve the whole read.
int VoiceGroup::readSteadyLanes (float* dry, int count) noexcept
{
    const float* sources[maxVoices] = {};
    double positions[maxVoices] = {}, steps[maxVoices] = {}, ends[maxVoices] = {};
    alignas (16) float gains[maxVoices] = {};

    for (int l = 0; l < numVoices; ++l)
    {
        sources[l] = readers[l].source;
        positions[l] = voices[l]->getPlayPosition();
        ends[l] = (double) readers[l].end;
        steps[l] = readers[l].steadyStep;
        gains[l] = voices[l]->getSteadyGain();
    }

    SampleHeads<maxVoices> heads (sources, positions, ends, numVoices);
    const auto step = SampleHeads<maxVoices>::stepsOf (steps, numVoices);
    const Float4 gain = _mm_load_ps (gains);

    // The silent vibratos step on with the reading: the two dependency
    // chains then overlap instead of following one another.
    VibratoLanes vibratos (*this);
    // The vibratos step before the end check, so they have taken exactly as many steps as samples
    // were read, the ending sample included.
    const int done = readSamples (heads, dry, maxVoices, count, [gain] (int) { return gain; }, [step] (int) { return step; },
                                  [&vibratos] (int) { vibratos.step(); });
    heads.getPositions (positions);
    vibratos.store();

    for (int l = 0; l < numVoices; ++l)
    {
        auto& voice = *voices[l];
        voice.holdSteadyLevel();
        voice.endSilentRead (positions[l], done);
    }

    return done;
}

// Steps of 30, 30 and 12 give 12 taken as vectors, then 18, 18 and 0 by the voices' own
// oscillators. Steps made during the joint read are not among them.
void VoiceGroup::advanceVibratos (const int* steps) noexcept
{
    int common = steps[0];

    for (int l = 1; l < numVoices; ++l)
        common = std::min (common, steps[l]);

    if (common > 0)
    {
        VibratoLanes vibratos (*this);

        for (int i = 0; i < common; ++i)
            vibratos.step();

        // The phases must be back in the oscillators before the remaining steps below continue
        // from them.
        vibratos.store();
    }

    for (int l = 0; l < numVoices; ++l)
        voices[l]->vibrato.advance (steps[l] - common);
}

void VoiceGroup::render (float* left, float* right, int numSamples) noexcept
{
    VoiceChain<maxVoices> chain (lanes, numVoices);

    // The dry samples of all lanes, interleaved: one Float4 per sample.
    alignas (16) float dry[LulloVoice::chunkLength * maxVoices] = {};
    int counts[maxVoices] = {};
    bool finished[maxVoices] = {};

    for (int done = 0; done < numSamples;)
    {
        const int count = std::min (LulloVoice::chunkLength, numSamples - done);
        int shortest = count;
        bool anyFinished = false;

        // Zeroed for each chunk, because a lane that reads nothing on its own leaves its entry
        // untouched and so owes no steps.
        int vibratoSteps[maxVoices] = {};
        readDry (dry, count, counts, finished, vibratoSteps);
        advanceVibratos (vibratoSteps);

        for (int l = 0; l < numVoices; ++l)
        {
            shortest = std::min (shortest, counts[l]);
            anyFinished = anyFinished || finished[l];
        }

        // Only samples that every lane has delivered go through the chain; longer lanes keep their
        // surplus in dry for the code below.
        chain.process (dry, maxVoices, shortest, left + done, right != nullptr ? right + done : nullptr);

        if (anyFinished)
        {
            // A voice has reached the end of its sample: the others go on one
            // at a time, each in voice order, which adds to the mix exactly as
            // the group would have.
            chain.storeState();

            // With count 32 and lane 0 ending after 20 samples, shortest is 20: lane 1, if it read
            // all 32, filters its other 12 from dry and then renders alone from done + 32.
            // Finishing one voice before starting the next keeps the order of additions at each
            // output sample.
            for (int l = 0; l < numVoices; ++l)
            {
                auto& voice = *voices[l];
                float* voiceLeft = left + done + shortest;
                float* voiceRight = right != nullptr ? right + done + shortest : nullptr;
                voice.resonateAndFilter (dry + shortest * maxVoices + l, maxVoices, counts[l] - shortest, voiceLeft, voiceRight);

                if (finished[l])
                {
                    // No tail-off: the sample has no more frames to play.
                    voice.stopNote (0.0f, false);
                }
                else
                {
                    const int rest = done + count;
                    voice.renderAlone (readers[l], left + rest, right != nullptr ? right + rest : nullptr, numSamples - rest);
                }
            }

            return;
        }

        // Reached only when no lane finished; advancing by count relies on each lane having
        // delivered the full chunk.
        done += count;
    }

    chain.storeState();
}

void VoiceGroup::renderInGroups (juce::SynthesiserVoice* const* voices, int numVoices,
                                 juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    LulloVoice* group[maxVoices];
    SampleReader readers[maxVoices];
    int inGroup = 0;
    float* left = nullptr;
    float* right = nullptr;

    // The group lives only for this one statement, so the voice and reader slots can be refilled
    // straight afterwards.
    const auto flush = [&]
    {
        if (inGroup > 0)
            VoiceGroup (group, readers, inGroup).render (left, right, numSamples);

        inGroup = 0;
    };

    for (int i = 0; i < numVoices; ++i)
    {
        auto* voice = dynamic_cast<LulloVoice*> (voices[i]);

        if (voice == nullptr)
        {
            // Voices collected so far must reach the mix before this one, or the order of the
            // floating-point additions would change.
            flush();
            voices[i]->renderNextBlock (output, startSample, numSamples);
            continue;
        }

        // A voice that declines the block leaves inGroup as it is, so the next voice reuses its
        // reader slot.
        if (! voice->beginBlock (readers[inGroup]))
            continue;

        // Fetched only once a voice sounds, since getWritePointer drops the buffer's cleared flag;
        // a block without sounding voices keeps it.
        if (left == nullptr)
        {
            left = output.getWritePointer (0, startSample);
            right = output.getNumChannels() > 1 ? output.getWritePointer (1, startSample) : nullptr;
        }

        group[inGroup++] = voice;

        if (inGroup == maxVoices)
            flush();
    }

    // Renders the last one to three voices; does nothing if the group is empty.
    flush();
}
