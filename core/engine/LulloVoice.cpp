#include "core/engine/LulloVoice.h"

#include "core/engine/LulloSound.h"
#include "core/engine/LulloSynth.h"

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

void LulloVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    const auto* sound = getPlayingSound();

    // Before preparation there is no comb line to run: the voice is silent.
    if (sound == nullptr || ! comb.hasBuffer())
        return;

    const auto& sourceBuffer = playingReverse ? sound->reversedData : sound->data;
    const int end = playingReverse ? sound->reversedLength : sound->length;

    // A sound that could not be read has no frames to interpolate between.
    if (sourceBuffer.getNumChannels() == 0 || playPosition > end)
    {
        stopNote (0.0f, false);
        return;
    }

    SampleReader reader;
    reader.source = sourceBuffer.getReadPointer (0);
    reader.end = end;
    reader.sound = sound;

    const double wheel = owner->modWheel;
    reader.depth = juce::jmin (1.0, 4.0 * wheel);
    vibrato.setFrequency ((float) (1.5 + (double) 3.3f * wheel));

    // Without the mod wheel the pitch offset is the detune alone, so the
    // step is the same on every sample.
    reader.steadyStep = getPitchStep ((double) playingDetune, *sound);

    float* left = output.getWritePointer (0, startSample);
    float* right = output.getNumChannels() > 1 ? output.getWritePointer (1, startSample) : nullptr;

    // The sample is read and enveloped a chunk ahead of the filters: each
    // loop then keeps its own state in registers, and the filters' feedback
    // chains are not held up by the reading.
    float dry[chunkLength];
    bool finished = false;

    for (int done = 0; done < numSamples && ! finished;)
    {
        const int count = readDrySamples (reader, dry, juce::jmin (chunkLength, numSamples - done), finished);
        resonateAndFilter (dry, count, left + done, right != nullptr ? right + done : nullptr);
        done += count;
    }

    if (finished)
        stopNote (0.0f, false);
}

int LulloVoice::readDrySamples (const SampleReader& reader, float* dry, int count, bool& finished)
{
    for (int k = 0; k < count; ++k)
    {
        const int index = (int) playPosition;
        const float fraction = (float) (playPosition - index);
        const float sample = (1.0f - fraction) * reader.source[index] + fraction * reader.source[index + 1];

        dry[k] = (envelope.getNextSample() * noteGain) * sample;

        if (reader.depth == 0.0)
        {
            // The vibrato is silent, but its phase and fade-in run on so that
            // a mod-wheel move later in the note picks them up where they are.
            vibrato.advance();
            fadeIn.next();
            playPosition += reader.steadyStep;
        }
        else
        {
            const float wobble = vibrato.next();
            const float fade = fadeIn.next();
            float raise = fade * ((wobble + 1.0f) * 0.5f);
            raise = (float) ((double) raise * reader.depth);
            const double semitones = (double) (raise * vibratoDepth) + (double) playingDetune;
            playPosition += getPitchStep (semitones, *reader.sound);
        }

        if (playPosition > reader.end)
        {
            finished = true;
            return k + 1;
        }
    }

    return count;
}

void LulloVoice::resonateAndFilter (const float* dry, int count, float* left, float* right)
{
    const float resonatorMix = playingReverse ? 0.0f : playingAmount * 0.5f;
    const Float4 dryMix = splat (1.0f - resonatorMix);

    // Local copies, so that the filters' state stays in registers instead of
    // being stored and reloaded around every output write.
    Biquad4 resonator = bandPass;
    Biquad4 smoothing = lowPass;

    for (int k = 0; k < count; ++k)
    {
        const Float4 drySplat = splat (dry[k]);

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
