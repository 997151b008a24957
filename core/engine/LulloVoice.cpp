#include "core/engine/LulloVoice.h"

#include "core/engine/LulloSound.h"
#include "core/engine/LulloSynth.h"
#include "core/engine/NoteRange.h"
#include "core/engine/SampleHeads.h"
#include "core/engine/VoiceChain.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float forwardCutoffHz = 20000.0f;
constexpr float characterCutoffDropHz = 16200.0f;
constexpr float resonatorQ = 2.5f;
constexpr float resonatorPitchFactor = 1.342f;
constexpr float vibratoFadeSeconds = 1.3f;

/** Where a note lies in the sampled range: 0 for the lowest note and below,
    1 for the highest and above. */
float noteSpanOf (int midiNoteNumber)
{
    return NoteRange::positionOf (midiNoteNumber);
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

float LulloVoice::getSteadyGain() const noexcept
{
    return getSteadyLevel() * noteGain;
}

void LulloVoice::holdSteadyLevel() noexcept
{
    envelope.value = getSteadyLevel();
}

template <typename StepAt>
int LulloVoice::readEnveloped (SampleHeads<1>& head, float* dry, int stride, int count, StepAt&& stepAt) noexcept
{
    // An envelope that holds its level is read once.
    if (envelopeHoldsLevel())
    {
        const int done = readSamples (head, dry, stride, count, [gain = getSteadyGain()] (int) { return gain; }, stepAt);
        holdSteadyLevel();
        return done;
    }

    return readSamples (head, dry, stride, count, [this] (int) { return envelope.getNextSample() * noteGain; }, stepAt);
}

int LulloVoice::readDrySamples (const SampleReader& reader, float* dry, int stride, int count, bool& finished,
                                int* vibratoStepsOwed)
{
    if (reader.depth != 0.0)
        return readVibratoSamples (reader, dry, stride, count, finished);

    // Without vibrato the pitch does not move: the loop keeps its position
    // in a register, and the vibrato and the fade-in, which are not heard,
    // are stepped on afterwards by as many samples.
    SampleHeads<1> head (reader.source, playPosition, (double) reader.end);
    const int done = readEnveloped (head, dry, stride, count, [step = reader.steadyStep] (int) { return step; });

    finished = finished || head.hasEnded();
    endSilentRead (head.getPosition(), done);

    if (vibratoStepsOwed != nullptr)
        *vibratoStepsOwed += done;
    else
        vibrato.advance (done);

    return done;
}

void LulloVoice::endSilentRead (double position, int samples) noexcept
{
    playPosition = position;
    fadeIn.skip (samples);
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

    SampleHeads<1> head (reader.source, playPosition, (double) reader.end);
    const int done = readEnveloped (head, dry, stride, count, [&steps] (int k) { return steps[k]; });
    playPosition = head.getPosition();

    if (head.hasEnded())
    {
        finished = true;
        vibrato.phase = phaseBefore;
        vibrato.advance (done);
        fadeIn.position = fadeBefore;
        fadeIn.skip (done);
    }

    return done;
}

float LulloVoice::getResonatorMix() const noexcept
{
    return playingReverse ? 0.0f : playingAmount * 0.5f;
}

VoiceChainLane LulloVoice::getChainLane() noexcept
{
    return { &bandPass, &lowPass, &comb, lane0 (combFeedback), lane0 (combGain), getResonatorMix() };
}

void LulloVoice::resonateAndFilter (const float* dry, int stride, int count, float* left, float* right)
{
    const VoiceChainLane lane = getChainLane();
    VoiceChain<1> chain (&lane, 1);
    chain.process<1> (dry, stride, count, left, right);
    chain.storeState();
}

LulloVoice::Inspection LulloVoice::inspect() const noexcept
{
    return { playPosition, playingAmount, playingReverse, lane0 (resonatorSampleRate), lane0 (resonatorFrequency), lane0 (combDelay),
             comb.hasBuffer() ? comb.getSize() : 0, bandPass, lowPass, fadeIn.values, fadeIn.length };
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
