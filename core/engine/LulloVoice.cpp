#include "core/engine/LulloVoice.h"

#include "core/engine/LulloSound.h"
#include "core/engine/LulloSynth.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float forwardCutoffHz = 20000.0f;
constexpr float characterCutoffDropHz = 16200.0f;
constexpr float resonatorQ = 2.5f;
constexpr float resonatorPitchFactor = 1.342f;
constexpr float vibratoFadeSeconds = 1.3f;

/** Where a note lies in the sampled range: 0 for notes up to 31, 1 from 96. */
float noteSpanOf (int midiNoteNumber)
{
    return juce::jlimit (0.0f, 1.0f, (float) (midiNoteNumber - 31) / 65.0f);
}

double semitonesToRatio (double semitones)
{
    return std::pow (2.0, semitones / 12.0);
}

/** The resonator is tuned a little above the note. */
float resonatorFrequencyOf (int midiNoteNumber)
{
    return (float) (semitonesToRatio ((double) (midiNoteNumber - 69)) * 440.0 * (double) resonatorPitchFactor);
}

/** Two periods of the resonator frequency, computed as updateResonator does. */
float combDelayOf (float sampleRate, float frequency)
{
    return lane0 (splat (sampleRate) / splat (frequency) * 2.0f);
}

NoteEnvelope::Parameters envelopeParametersOf (const LulloSound& sound)
{
    NoteEnvelope::Parameters parameters;
    parameters.attack = sound.params.attack;
    parameters.decay = sound.params.decay;
    parameters.sustain = sound.params.sustain;
    parameters.release = sound.params.release;
    return parameters;
}
} // namespace

LulloVoice::LulloVoice (LulloSynth& synthOwner)
{
    fadeIn.setLength (10);
    owner = &synthOwner;
}

LulloVoice::~LulloVoice() = default;

bool LulloVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<LulloSound*> (sound) != nullptr;
}

const LulloSound* LulloVoice::getPlayingSound() const
{
    return dynamic_cast<const LulloSound*> (getCurrentlyPlayingSound().get());
}

void LulloVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* s, int)
{
    const auto* sound = dynamic_cast<const LulloSound*> (s);

    if (sound == nullptr)
        return;

    pitchRatio = semitonesToRatio ((double) (midiNoteNumber - sound->rootNote));

    playingAmount = characterAmount;
    playingDetune = characterDetune;
    playingReverse = reversePlayback;

    // The envelope's times are counted at the recording's rate.
    envelope.setSampleRate (sound->sourceSampleRate);
    noteGain = velocity;

    const double rate = getSampleRate();
    const double step = sound->sourceSampleRate * pitchRatio / rate;

    if (playingReverse)
    {
        startReverseNote (*sound, velocity, noteSpanOf (midiNoteNumber), step);
    }
    else
    {
        playPosition = 0.0;
        envelope.setParameters (envelopeParametersOf (*sound));
    }

    const float cutoff = playingReverse ? forwardCutoffHz
                                        : forwardCutoffHz - std::sqrt (playingAmount) * characterCutoffDropHz;
    lowPass.setCoefficients (Biquad4::makeLowPass (splat ((float) rate), splat (cutoff)));

    vibrato.setSampleRate ((float) rate);
    vibrato.resetPhase();
    fadeIn.restart();

    resonatorFrequency = splat (resonatorFrequencyOf (midiNoteNumber));
    updateResonator();

    envelope.noteOn();
}

void LulloVoice::startReverseNote (const LulloSound& sound, float velocity, float noteSpan, double step)
{
    const double rate = getSampleRate();
    const int totalSamples = (int) ((double) sound.reversedLength / step);

    // The reversed tine swells towards its onset, which it reaches this many
    // seconds after the key: long for low notes, shorter for loud ones.
    const float longest = (1.0f - noteSpan) * 4.0f + 0.7f;
    const float lead = (longest - 0.8f * longest) * (1.0f - velocity) + 0.8f * longest;

    const int startSample = juce::jmax (0, totalSamples - (int) ((double) lead * rate));
    playPosition = (double) startSample * step;

    auto parameters = envelopeParametersOf (sound);
    parameters.attack = (1.0f - velocity) * 0.25f + 0.25f;
    envelope.setParameters (parameters);

    // Low reversed notes lose most of their energy to the fade, so they get
    // up to a quarter more gain.
    noteGain = velocity * (std::pow (1.0f - noteSpan, 1.5f) * 0.25f + 1.0f);
}

void LulloVoice::updateResonator()
{
    bandPass.setCoefficients (Biquad4::makeBandPass (resonatorSampleRate, resonatorFrequency, splat (resonatorQ)));
    combDelay = resonatorSampleRate / resonatorFrequency * 2.0f;
    comb.setDelay (lane0 (combDelay));
}

void LulloVoice::stopNote (float, bool allowTailOff)
{
    // With a tail the envelope holds full level: the note rings until its
    // sample ends and renderNextBlock frees the voice.
    if (allowTailOff)
    {
        envelope.noteOff();
        return;
    }

    clearCurrentNote();
    envelope.reset();
}

void LulloVoice::pitchWheelMoved (int) {}

void LulloVoice::controllerMoved (int, int) {}

double LulloVoice::getPitchStep (double semitones, const LulloSound& sound) const
{
    return semitonesToRatio (semitones) * pitchRatio * sound.sourceSampleRate / getSampleRate();
}

bool LulloVoice::beginBlock (SampleReader& reader)
{
    const auto* sound = getPlayingSound();

    // Before preparation there is no comb line to run: the voice is silent.
    if (sound == nullptr || ! comb.hasBuffer())
        return false;

    const auto& sourceBuffer = playingReverse ? sound->reversedData : sound->data;
    const int end = playingReverse ? sound->reversedLength : sound->length;

    // A sound that could not be read has no frames to interpolate between.
    if (sourceBuffer.getNumChannels() == 0 || playPosition > end)
    {
        stopNote (0.0f, false);
        return false;
    }

    reader.source = sourceBuffer.getReadPointer (0);
    reader.end = end;
    reader.sound = sound;

    const double wheel = owner->modWheel;
    reader.depth = juce::jmin (1.0, 4.0 * wheel);
    vibrato.setFrequency ((float) (1.5 + (double) 3.3f * wheel));

    // Without the mod wheel the pitch offset is the detune alone, so the
    // step is the same on every sample.
    reader.steadyStep = getPitchStep ((double) playingDetune, *sound);
    return true;
}

void LulloVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    SampleReader reader;

    if (! beginBlock (reader))
        return;

    float* left = output.getWritePointer (0, startSample);
    float* right = output.getNumChannels() > 1 ? output.getWritePointer (1, startSample) : nullptr;
    renderAlone (reader, left, right, numSamples);
}

void LulloVoice::renderAlone (const SampleReader& reader, float* left, float* right, int numSamples)
{
    // The sample is read and enveloped a chunk ahead of the filters: each
    // loop then keeps its own state in registers, and the filters' feedback
    // chains are not held up by the reading.
    float dry[chunkLength];
    bool finished = false;

    for (int done = 0; done < numSamples && ! finished;)
    {
        const int count = readDrySamples (reader, dry, 1, juce::jmin (chunkLength, numSamples - done), finished);
        resonateAndFilter (dry, 1, count, left + done, right != nullptr ? right + done : nullptr);
        done += count;
    }

    if (finished)
        stopNote (0.0f, false);
}

bool LulloVoice::envelopeHoldsLevel() const noexcept
{
    return envelope.state == NoteEnvelope::sustain || envelope.state == NoteEnvelope::release;
}

bool LulloVoice::isSteady (const SampleReader& reader) const noexcept
{
    return reader.depth == 0.0 && envelopeHoldsLevel();
}

float LulloVoice::getSteadyLevel() const noexcept
{
    // What getNextSample returns, and leaves in value, in these stages.
    return envelope.state == NoteEnvelope::sustain ? envelope.parameters.sustain : 1.0f;
}

int LulloVoice::readDrySamples (const SampleReader& reader, float* dry, int stride, int count, bool& finished,
                                int* vibratoStepsOwed)
{
    if (isSteady (reader))
        return readSteadySamples (reader, dry, stride, count, finished, vibratoStepsOwed);

    if (reader.depth != 0.0)
        return readVibratoSamples (reader, dry, stride, count, finished);

    for (int k = 0; k < count; ++k)
    {
        const int index = (int) playPosition;
        const float fraction = (float) (playPosition - index);
        const float sample = (1.0f - fraction) * reader.source[index] + fraction * reader.source[index + 1];

        dry[k * stride] = (envelope.getNextSample() * noteGain) * sample;

        // The vibrato is silent, but its phase and fade-in run on so that a
        // mod-wheel move later in the note picks them up where they are.
        vibrato.advance();
        fadeIn.next();
        playPosition += reader.steadyStep;

        if (playPosition > reader.end)
        {
            finished = true;
            return k + 1;
        }
    }

    return count;
}

int LulloVoice::readVibratoSamples (const SampleReader& reader, float* dry, int stride, int count, bool& finished)
{
    // The pitch steps come first, for the whole chunk: they depend only on
    // the vibrato and the fade-in, so their powers of two follow one another
    // without waiting on the reading. A note that ends inside the chunk puts
    // the vibrato and the fade-in back to where its last sample left them.
    jassert (count <= chunkLength);
    const float phaseBefore = vibrato.phase;
    const int fadeBefore = fadeIn.position;
    double steps[chunkLength];

    for (int k = 0; k < count; ++k)
    {
        const float wobble = vibrato.next();
        const float fade = fadeIn.next();
        float raise = fade * ((wobble + 1.0f) * 0.5f);
        raise = (float) ((double) raise * reader.depth);
        const double semitones = (double) (raise * vibratoDepth) + (double) playingDetune;
        steps[k] = getPitchStep (semitones, *reader.sound);
    }

    // An envelope that holds its level is read once.
    const bool levelHeld = envelopeHoldsLevel();
    const float heldGain = getSteadyLevel() * noteGain;

    for (int k = 0; k < count; ++k)
    {
        const int index = (int) playPosition;
        const float fraction = (float) (playPosition - index);
        const float sample = (1.0f - fraction) * reader.source[index] + fraction * reader.source[index + 1];

        dry[k * stride] = (levelHeld ? heldGain : envelope.getNextSample() * noteGain) * sample;
        playPosition += steps[k];

        if (playPosition > reader.end)
        {
            finished = true;

            if (levelHeld)
                envelope.value = getSteadyLevel();

            vibrato.phase = phaseBefore;
            vibrato.advance (k + 1);
            fadeIn.position = fadeBefore;
            fadeIn.skip (k + 1);
            return k + 1;
        }
    }

    if (levelHeld)
        envelope.value = getSteadyLevel();

    return count;
}

int LulloVoice::readSteadySamples (const SampleReader& reader, float* dry, int stride, int count, bool& finished,
                                   int* vibratoStepsOwed)
{
    // The envelope holds one level in these stages and the pitch does not
    // move: the loop keeps its position in a register, and the vibrato and
    // the fade-in, which are not heard, are stepped on afterwards by as many
    // samples.
    const float level = getSteadyLevel();
    const float gain = level * noteGain;
    const float* const source = reader.source;
    const double step = reader.steadyStep;
    const double end = (double) reader.end;
    double position = playPosition;
    int done = count;

    for (int k = 0; k < count; ++k)
    {
        const int index = (int) position;
        const float fraction = (float) (position - index);
        dry[k * stride] = gain * ((1.0f - fraction) * source[index] + fraction * source[index + 1]);
        position += step;

        if (position > end)
        {
            finished = true;
            done = k + 1;
            break;
        }
    }

    playPosition = position;
    envelope.value = level;
    fadeIn.skip (done);

    if (vibratoStepsOwed != nullptr)
        *vibratoStepsOwed += done;
    else
        vibrato.advance (done);

    return done;
}

float LulloVoice::getResonatorMix() const noexcept
{
    return playingReverse ? 0.0f : playingAmount * 0.5f;
}

void LulloVoice::resonateAndFilter (const float* dry, int stride, int count, float* left, float* right)
{
    const float resonatorMix = getResonatorMix();
    const Float4 dryMix = splat (1.0f - resonatorMix);

    // Local copies, so that the filters' state stays in registers instead of
    // being stored and reloaded around every output write.
    Biquad4 resonator = bandPass;
    Biquad4 smoothing = lowPass;

    for (int k = 0; k < count; ++k)
    {
        const Float4 drySplat = splat (dry[k * stride]);

        const Float4 resonated = resonator.processSample (drySplat);
        const Float4 combbed = splat (comb.readInterpolated());
        comb.write (lane0 (combbed * combFeedback + resonated));
        comb.advance();

        const Float4 mixed = combbed * combGain * resonatorMix + dryMix * drySplat;
        const float out = lane0 (smoothing.processSample (mixed));

        left[k] += out;

        if (right != nullptr)
            right[k] += out;
    }

    bandPass = resonator;
    lowPass = smoothing;
}

//==============================================================================
/** Up to four voices as the four lanes of one resonator, comb and low-pass:
    lane k is voice k, with that voice's own coefficients, filter state and
    comb line. Every lane computes what the voice alone computes in its
    (identical) lanes, and the lanes' outputs are added to the mix in voice
    order, so the sum is the one the voices make one after another. */
struct LulloVoice::Group
{
    static constexpr int maxVoices = 4;

    Group (LulloVoice* const* groupVoices, int count) noexcept : numVoices (count)
    {
        for (int l = 0; l < numVoices; ++l)
            voices[l] = groupVoices[l];

        const auto biquadOf = [this] (Biquad4 LulloVoice::* filter)
        {
            Biquad4 lanes;
            lanes.setCoefficients ({ lanesOf ([filter] (const LulloVoice& v) { return lane0 ((v.*filter).b0); }),
                                     lanesOf ([filter] (const LulloVoice& v) { return lane0 ((v.*filter).b1); }),
                                     lanesOf ([filter] (const LulloVoice& v) { return lane0 ((v.*filter).b2); }),
                                     lanesOf ([filter] (const LulloVoice& v) { return lane0 ((v.*filter).a1); }),
                                     lanesOf ([filter] (const LulloVoice& v) { return lane0 ((v.*filter).a2); }) });
            lanes.z1 = lanesOf ([filter] (const LulloVoice& v) { return lane0 ((v.*filter).z1); });
            lanes.z2 = lanesOf ([filter] (const LulloVoice& v) { return lane0 ((v.*filter).z2); });
            return lanes;
        };

        resonator = biquadOf (&LulloVoice::bandPass);
        smoothing = biquadOf (&LulloVoice::lowPass);
        feedback = lanesOf ([] (const LulloVoice& v) { return lane0 (v.combFeedback); });
        combGain = lanesOf ([] (const LulloVoice& v) { return lane0 (v.combGain); });
        mix = lanesOf ([] (const LulloVoice& v) { return v.getResonatorMix(); });
        dryMix = lanesOf ([] (const LulloVoice& v) { return 1.0f - v.getResonatorMix(); });

        // The comb state exactly as each line holds it.
        previousRead = lanesOf ([] (const LulloVoice& v) { return v.comb.previousRead; });
        fraction = lanesOf ([] (const LulloVoice& v) { return v.comb.fraction; });
        oneMinusFraction = lanesOf ([] (const LulloVoice& v) { return v.comb.oneMinusFraction; });

        for (int l = 0; l < numVoices; ++l)
        {
            lines[l] = voices[l]->comb.buffer;
            sizes[l] = voices[l]->comb.size;
            readIndex[l] = voices[l]->comb.readIndex;
            writeIndex[l] = voices[l]->comb.writeIndex;
        }

        // Lanes without a voice run on zeros through a line of their own,
        // long enough for a chunk, so that it never wraps inside one.
        for (int l = numVoices; l < maxVoices; ++l)
        {
            lines[l] = spareLines[l];
            sizes[l] = chunkLength;
            readIndex[l] = 0;
            writeIndex[l] = 0;
        }
    }

    /** One value per voice as the lanes of a vector; 0 in lanes without one. */
    template <typename Field>
    Float4 lanesOf (Field&& field) const noexcept
    {
        alignas (16) float values[maxVoices] = {};

        for (int l = 0; l < numVoices; ++l)
            values[l] = field (*voices[l]);

        return _mm_load_ps (values);
    }

    /** Hands each voice its lane of the filter and comb state. */
    void storeState() noexcept
    {
        alignas (16) float state[5][maxVoices];
        _mm_store_ps (state[0], resonator.z1.v);
        _mm_store_ps (state[1], resonator.z2.v);
        _mm_store_ps (state[2], smoothing.z1.v);
        _mm_store_ps (state[3], smoothing.z2.v);
        _mm_store_ps (state[4], previousRead.v);

        for (int l = 0; l < numVoices; ++l)
        {
            auto& v = *voices[l];
            v.bandPass.z1 = splat (state[0][l]);
            v.bandPass.z2 = splat (state[1][l]);
            v.lowPass.z1 = splat (state[2][l]);
            v.lowPass.z2 = splat (state[3][l]);
            v.comb.previousRead = state[4][l];
            v.comb.readIndex = readIndex[l];
            v.comb.writeIndex = writeIndex[l];
        }
    }

    /** count samples of the dry lanes (four floats per sample) through the
        chain, adding lane 0, 1, ... to the output in turn. */
    template <int lanesInUse>
    void process (const float* dry, int count, float* left, float* right) noexcept
    {
        // Local copies: the output and comb writes could otherwise alias the
        // members, which would then be stored and reloaded on every sample.
        Biquad4 band = resonator, low = smoothing;
        const Float4 loopGain = feedback, outGain = combGain, wetShare = mix, dryShare = dryMix;
        const Float4 newer = oneMinusFraction, older = fraction;
        Float4 previous = previousRead;
        float* line[maxVoices];
        int size[maxVoices], reading[maxVoices], writing[maxVoices];

        for (int l = 0; l < maxVoices; ++l)
        {
            line[l] = lines[l];
            size[l] = sizes[l];
            reading[l] = readIndex[l];
            writing[l] = writeIndex[l];
        }

        for (int k = 0; k < count;)
        {
            // A run of samples in which no lane's read or write wraps, so
            // the loop below needs no index arithmetic of its own.
            int run = count - k;

            for (int l = 0; l < maxVoices; ++l)
                run = std::min ({ run, size[l] - reading[l], size[l] - writing[l] });

            const float* read[maxVoices];
            float* write[maxVoices];

            for (int l = 0; l < maxVoices; ++l)
            {
                read[l] = line[l] + reading[l];
                write[l] = line[l] + writing[l];
            }

            for (int j = 0; j < run; ++j, ++k)
            {
                const Float4 x = _mm_load_ps (dry + 4 * k);
                const Float4 resonated = band.processSample (x);

                const Float4 current = make (read[0][j], read[1][j], read[2][j], read[3][j]);
                const Float4 combbed = newer * current + older * previous;
                previous = current;

                alignas (16) float written[maxVoices];
                _mm_store_ps (written, (combbed * loopGain + resonated).v);

                for (int l = 0; l < maxVoices; ++l)
                    write[l][j] = written[l];

                const Float4 mixed = combbed * outGain * wetShare + dryShare * x;

                alignas (16) float out[maxVoices];
                _mm_store_ps (out, low.processSample (mixed).v);

                float sum = left[k];
                for (int l = 0; l < lanesInUse; ++l)
                    sum += out[l];
                left[k] = sum;

                if (right != nullptr)
                {
                    sum = right[k];
                    for (int l = 0; l < lanesInUse; ++l)
                        sum += out[l];
                    right[k] = sum;
                }
            }

            for (int l = 0; l < maxVoices; ++l)
            {
                reading[l] = reading[l] + run < size[l] ? reading[l] + run : 0;
                writing[l] = writing[l] + run < size[l] ? writing[l] + run : 0;
            }
        }

        resonator = band;
        smoothing = low;
        previousRead = previous;

        for (int l = 0; l < maxVoices; ++l)
        {
            readIndex[l] = reading[l];
            writeIndex[l] = writing[l];
        }
    }

    void process (const float* dry, int count, float* left, float* right) noexcept
    {
        switch (numVoices)
        {
            case 1: process<1> (dry, count, left, right); break;
            case 2: process<2> (dry, count, left, right); break;
            case 3: process<3> (dry, count, left, right); break;
            default: process<4> (dry, count, left, right); break;
        }
    }

    /** Every lane's dry samples for a chunk, interleaved. While all voices
        hold their level without vibrato, the lanes read together, each
        with exactly its own arithmetic; a lane that ends, or any other
        case, goes on with the voice's own reading. The vibrato steps that
        the lanes leave to advanceVibratos are added to vibratoSteps. */
    void readDry (const SampleReader* readers, float* dry, int count, int* counts, bool* finished, int* vibratoSteps) noexcept
    {
        int start = 0;

        if (allSteady (readers))
            start = readSteadyLanes (readers, dry, count);

        for (int l = 0; l < numVoices; ++l)
        {
            // A lane that read its last sample together with the others.
            finished[l] = start > 0 && voices[l]->playPosition > readers[l].end;
            counts[l] = start;

            if (start < count && ! finished[l])
                counts[l] += voices[l]->readDrySamples (readers[l], dry + 4 * start + l, maxVoices, count - start,
                                                        finished[l], &vibratoSteps[l]);
        }
    }

    bool allSteady (const SampleReader* readers) const noexcept
    {
        for (int l = 0; l < numVoices; ++l)
            if (! voices[l]->isSteady (readers[l]))
                return false;

        return true;
    }

    /** Reads the lanes together until the chunk is done or a lane passes
        its end (that sample included); returns the samples read. */
    int readSteadyLanes (const SampleReader* readers, float* dry, int count) noexcept
    {
        static const float silence[2] = { 0.0f, 0.0f };
        alignas (16) double positions[maxVoices] = {}, steps[maxVoices] = {}, ends[maxVoices];
        alignas (16) float gains[maxVoices] = {};
        const float* sources[maxVoices];

        for (int l = 0; l < maxVoices; ++l)
        {
            ends[l] = 1.0e300;
            sources[l] = silence;
        }

        for (int l = 0; l < numVoices; ++l)
        {
            positions[l] = voices[l]->playPosition;
            steps[l] = readers[l].steadyStep;
            ends[l] = (double) readers[l].end;
            gains[l] = voices[l]->getSteadyLevel() * voices[l]->noteGain;
            sources[l] = readers[l].source;
        }

        __m128d position01 = _mm_load_pd (positions), position23 = _mm_load_pd (positions + 2);
        const __m128d step01 = _mm_load_pd (steps), step23 = _mm_load_pd (steps + 2);
        const __m128d end01 = _mm_load_pd (ends), end23 = _mm_load_pd (ends + 2);
        const Float4 gain = _mm_load_ps (gains);
        VibratoLanes vibratos (*this);
        int k = 0;

        while (k < count)
        {
            const __m128i index01 = _mm_cvttpd_epi32 (position01);
            const __m128i index23 = _mm_cvttpd_epi32 (position23);
            const __m128 fraction01 = _mm_cvtpd_ps (_mm_sub_pd (position01, _mm_cvtepi32_pd (index01)));
            const __m128 fraction23 = _mm_cvtpd_ps (_mm_sub_pd (position23, _mm_cvtepi32_pd (index23)));
            const Float4 weight = _mm_movelh_ps (fraction01, fraction23);

            const int i0 = _mm_cvtsi128_si32 (index01);
            const int i1 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (index01, 1));
            const int i2 = _mm_cvtsi128_si32 (index23);
            const int i3 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (index23, 1));

            const Float4 here = _mm_setr_ps (sources[0][i0], sources[1][i1], sources[2][i2], sources[3][i3]);
            const Float4 next = _mm_setr_ps (sources[0][i0 + 1], sources[1][i1 + 1], sources[2][i2 + 1], sources[3][i3 + 1]);
            _mm_store_ps (dry + 4 * k, (gain * ((one() - weight) * here + weight * next)).v);

            position01 = _mm_add_pd (position01, step01);
            position23 = _mm_add_pd (position23, step23);
            vibratos.step();
            ++k;

            if ((_mm_movemask_pd (_mm_cmpgt_pd (position01, end01)) | _mm_movemask_pd (_mm_cmpgt_pd (position23, end23))) != 0)
                break;
        }

        _mm_store_pd (positions, position01);
        _mm_store_pd (positions + 2, position23);
        vibratos.store();

        for (int l = 0; l < numVoices; ++l)
        {
            auto& voice = *voices[l];
            voice.playPosition = positions[l];
            voice.envelope.value = voice.getSteadyLevel();
            voice.fadeIn.skip (k);
        }

        return k;
    }

    /** The lanes' vibrato phases as one vector, stepped with the same
        additions and wraps as each oscillator's own silent steps. */
    struct VibratoLanes
    {
        explicit VibratoLanes (const Group& g) noexcept : group (g)
        {
            alignas (16) float phases[maxVoices] = {}, increments[maxVoices] = {};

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

            if (_mm_movemask_ps (_mm_cmpge_ps (phase.v, cycle.v)) != 0)
            {
                // The rare wrap, lane by lane as the oscillator does it.
                store();

                alignas (16) float phases[maxVoices];
                for (int l = 0; l < group.numVoices; ++l)
                {
                    group.voices[l]->vibrato.foldPhase();
                    phases[l] = group.voices[l]->vibrato.phase;
                }

                for (int l = group.numVoices; l < maxVoices; ++l)
                    phases[l] = 0.0f;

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

        const Group& group;
        Float4 phase, increment;
        const Float4 cycle = splat (6.2831855f);
    };

    /** Steps the lanes' silent vibratos on together by the steps owed, the
        steps all lanes owe as vectors. */
    void advanceVibratos (const int* steps) noexcept
    {
        int common = steps[0];

        for (int l = 1; l < numVoices; ++l)
            common = std::min (common, steps[l]);

        if (common > 0)
        {
            VibratoLanes lanes (*this);

            for (int i = 0; i < common; ++i)
                lanes.step();

            lanes.store();
        }

        for (int l = 0; l < numVoices; ++l)
            voices[l]->vibrato.advance (steps[l] - common);
    }

    LulloVoice* voices[maxVoices] = {};
    int numVoices = 0;

    Biquad4 resonator, smoothing;
    Float4 feedback, combGain, mix, dryMix;
    Float4 previousRead, fraction, oneMinusFraction;

    float* lines[maxVoices] = {};
    int sizes[maxVoices] = {};
    int readIndex[maxVoices] = {};
    int writeIndex[maxVoices] = {};
    float spareLines[maxVoices][chunkLength] = {};
};

void LulloVoice::renderGroup (LulloVoice* const* voices, const SampleReader* readers, int numVoices,
                              float* left, float* right, int numSamples)
{
    Group group (voices, numVoices);

    // The dry samples of all lanes, interleaved: one Float4 per sample.
    alignas (16) float dry[chunkLength * Group::maxVoices] = {};
    int counts[Group::maxVoices] = {};
    bool finished[Group::maxVoices] = {};

    for (int done = 0; done < numSamples;)
    {
        const int count = juce::jmin (chunkLength, numSamples - done);
        int shortest = count;
        bool anyFinished = false;

        int vibratoSteps[Group::maxVoices] = {};
        group.readDry (readers, dry, count, counts, finished, vibratoSteps);
        group.advanceVibratos (vibratoSteps);

        for (int l = 0; l < numVoices; ++l)
        {
            shortest = juce::jmin (shortest, counts[l]);
            anyFinished = anyFinished || finished[l];
        }

        group.process (dry, shortest, left + done, right != nullptr ? right + done : nullptr);

        if (anyFinished)
        {
            // A voice has reached the end of its sample: the others go on one
            // at a time, each in voice order, which adds to the mix exactly as
            // the group would have.
            group.storeState();

            for (int l = 0; l < numVoices; ++l)
            {
                auto& voice = *voices[l];
                float* voiceLeft = left + done + shortest;
                float* voiceRight = right != nullptr ? right + done + shortest : nullptr;
                voice.resonateAndFilter (dry + shortest * Group::maxVoices + l, Group::maxVoices,
                                         counts[l] - shortest, voiceLeft, voiceRight);

                if (finished[l])
                {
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

        done += count;
    }

    group.storeState();
}

void LulloVoice::renderInGroups (juce::SynthesiserVoice* const* voices, int numVoices,
                                 juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    LulloVoice* group[Group::maxVoices];
    SampleReader readers[Group::maxVoices];
    int inGroup = 0;
    float* left = nullptr;
    float* right = nullptr;

    const auto flush = [&]
    {
        if (inGroup > 0)
            renderGroup (group, readers, inGroup, left, right, numSamples);

        inGroup = 0;
    };

    for (int i = 0; i < numVoices; ++i)
    {
        auto* voice = dynamic_cast<LulloVoice*> (voices[i]);

        if (voice == nullptr)
        {
            flush();
            voices[i]->renderNextBlock (output, startSample, numSamples);
            continue;
        }

        if (! voice->beginBlock (readers[inGroup]))
            continue;

        if (left == nullptr)
        {
            left = output.getWritePointer (0, startSample);
            right = output.getNumChannels() > 1 ? output.getWritePointer (1, startSample) : nullptr;
        }

        group[inGroup++] = voice;

        if (inGroup == Group::maxVoices)
            flush();
    }

    flush();
}

void LulloVoice::prepare (double sampleRate)
{
    resonatorSampleRate = splat ((float) sampleRate);
    comb.setSize (combLengthFor (sampleRate));
    updateResonator();

    comb.clear();
    bandPass.reset();

    combFeedback = splat (0.6878f);
    combGain = splat (1.432f);

    // Every voice's fade-in is the same table: the first voice prepared at a
    // new rate fills the synthesiser's, the others read it.
    auto& sharedFade = owner->vibratoFade;
    const int fadeLength = (int) (sampleRate * (double) vibratoFadeSeconds);

    if (sharedFade.values == nullptr || sharedFade.length != fadeLength)
    {
        sharedFade.reserve ((int) (sampleRate + sampleRate));
        sharedFade.setLength (fadeLength);
    }

    fadeIn.shareTableOf (sharedFade);
}

int LulloVoice::combLengthFor (double sampleRate) noexcept
{
    // A circular line of n frames reads the same values as a longer one as
    // long as the delay's whole part is at least 1 and at most n - 1. The
    // lowest note asks for the longest delay, the highest for the shortest;
    // before any note the resonator sits at 100 Hz, between the two.
    const float rate = (float) sampleRate;
    const float longest = combDelayOf (rate, resonatorFrequencyOf (0));
    const float shortest = combDelayOf (rate, resonatorFrequencyOf (127));

    if (! (shortest >= 1.0f && longest < (float) (combFrames - 1)))
        return combFrames;

    return (int) longest + 1;
}
