#include "core/plugin/LulloAudioProcessor.h"
#include "core/plugin/MillisecondStamps.h"
#include "core/plugin/TimeOrderedMidi.h"

#include "core/engine/LulloVoice.h"
#include "core/engine/SampleMap.h"
#include "core/plugin/TineSounds.h"
#include "reverb/ReverbParameterTable.h"

#include <BinaryData.h>

#include <cmath>
#include <cstdint>

namespace
{
/** The room's wet share before Room Mix sets its gain; the mixing rule keeps
    the sum's power. */
constexpr float roomWetProportion = 0.5f;

/** Room Mix at full turns the wet room up by this much (about +16.9 dB). */
constexpr float roomMixFullGain = 6.981f;
constexpr float roomGainRampSeconds = 0.02f;

/** Volume's value (0 to 2, its normalised value times volumeRangeTop) times
    this gain is the output's; Space at full sends this much to the reverb. */
constexpr float volumeRangeTop = 2.0f;
constexpr float volumeUnitGain = 0.7f;
constexpr float spaceFullGain = 0.72f;

/** Volume and Space glide over a block, at most over this many samples. */
constexpr int outputRampSamples = 128;

/** The reverb runs at the host's rate up to this one and at this one above
    it; the rest of the chain always runs at the host's. */
constexpr double highestReverbSampleRate = 96000.0;
} // namespace

LulloAudioProcessor::LulloAudioProcessor (EditorFactory factory)
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      editorFactory (factory)
{
    addParametersFromDescriptors();

    // The send starts at Space's normalised default; the first block ramps it
    // to the gain it computes.
    spaceGain = SmoothedValue4 (getParameters()[spaceParameter]->getDefaultValue());

    addVoices();
    loadSampleSounds();
    loadImpulseResponses();

    // Balanced at one half passes dry and wet each at unity gain; the room's
    // level is set by roomGain alone.
    roomMixer.setMixingRule (juce::dsp::DryWetMixingRule::balanced);
    roomMixer.setWetMixProportion (roomWetProportion);

    allocateReverbBuffers (reverbBufferSamples);
    loadBuiltInReverbPreset();

    // Every block copies its MIDI into these, prepared or not.
    blockMidi.ensureSize (reservedMidiBytes);
    sectionMidi.ensureSize (reservedMidiBytes);

    // So that the editor's appends, made under the lock the audio thread
    // tries, do not allocate there.
    pendingUiNotes.ensureSize (reservedUiNoteBytes);
    keptUiNotes.ensureSize (reservedUiNoteBytes);
}

LulloAudioProcessor::~LulloAudioProcessor() = default;

void LulloAudioProcessor::addParametersFromDescriptors()
{
    for (const auto& row : parameterDescriptors)
        addParameter (createParameter (row, {}, {}).release());
}

void LulloAudioProcessor::addVoices()
{
    for (int i = 0; i < numVoices; ++i)
    {
        synth.addVoice (new LulloVoice (synth));
        voiceSpread[(size_t) i] = std::sin ((float) ((double) ((float) i / (float) numVoices) * juce::MathConstants<double>::twoPi));
    }
}

void LulloAudioProcessor::loadSampleSounds()
{
    tineSounds = TineSounds::get();

    for (auto* sound : tineSounds->sounds)
        synth.addSound (sound);
}

void LulloAudioProcessor::loadImpulseResponses()
{
    for (size_t room = 0; room < rooms.size(); ++room)
    {
        int size = 0;
        const auto* bytes = BinaryData::getNamedResource (impulseResponseResourceName ((int) room).toRawUTF8(), size);

        if (bytes == nullptr || size <= 0)
            continue;

        rooms[room].loadImpulseResponse (bytes, (size_t) size);
    }
}

void LulloAudioProcessor::allocateReverbBuffers (int numSamples)
{
    reverbBufferSize = numSamples;

    for (auto& channel : reverbBuffers)
        channel.allocate ((size_t) numSamples, true);
}

void LulloAudioProcessor::loadBuiltInReverbPreset()
{
    applyReverbPreset (reverb, BinaryData::lullwick_roomvalepreset, (size_t) BinaryData::lullwick_roomvalepresetSize);
}

void LulloAudioProcessor::clearPendingUiNotes()
{
    const juce::ScopedLock lock (pendingUiNotesLock);
    pendingUiNotes.clear();
}

const juce::String LulloAudioProcessor::getName() const { return "Lullwick"; }

float LulloAudioProcessor::getNormalisedValue (ParameterIndex index) const
{
    // Automation or a host may hand over anything; NaN would pass the
    // framework's own clamp and reach the gains.
    const float value = getParameters()[index]->getValue();
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}

int LulloAudioProcessor::getChoiceIndex (ParameterIndex index) const
{
    // The framework rounds whatever value it holds, NaN included; the index
    // picks a room or a table row, so it is kept to the choices.
    const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (getParameters()[index]);
    return choice != nullptr ? juce::jlimit (0, choice->choices.size() - 1, choice->getIndex()) : 0;
}

void LulloAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    if (! (std::isfinite (sampleRate) && sampleRate <= highestSampleRate))
    {
        // Nothing is prepared for a rate that would take memory without
        // bound: the processor renders silence until a usable rate comes.
        preparedBlockSize = 0;
        clearPendingUiNotes();
        return;
    }

    const double rate = juce::jmax (sampleRate, lowestSampleRate);
    const int sectionSize = juce::jlimit (1, maxSectionSize, maximumExpectedSamplesPerBlock);

    synth.setCurrentPlaybackSampleRate (rate);

    const juce::dsp::ProcessSpec spec { rate, (juce::uint32) sectionSize, 2 };
    rooms[0].prepare (spec);
    rooms[1].prepare (spec);
    setLatencySamples (rooms[(size_t) getChoiceIndex (roomParameter)].getLatency());

    roomMixer.prepare (spec);
    roomGain.prepare (spec);

    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<LulloVoice*> (synth.getVoice (i)))
            voice->prepare (rate);

    roomGain.setRampDurationSeconds ((double) roomGainRampSeconds);

    // The reverb keeps its tail when the rate it runs at stays the same.
    const float reverbRate = (float) juce::jmin (rate, highestReverbSampleRate);

    if (reverb.sampleRate != reverbRate)
        reverb.prepare (reverbRate);

    volumeGain.snapToTarget();
    spaceGain.snapToTarget();

    preparedBlockSize = sectionSize;

    clearPendingUiNotes();
}

void LulloAudioProcessor::releaseResources()
{
    clearPendingUiNotes();
}

void LulloAudioProcessor::mergePendingUiNotes (juce::MidiBuffer& midi, int numSamples)
{
    // The audio thread never waits for the editor: while the editor holds the
    // lock, the notes stay where they are and the next block takes them.
    const juce::ScopedTryLock lock (pendingUiNotesLock);

    if (! lock.isLocked())
        return;

    if (! pendingUiNotes.isEmpty())
    {
        // The stamps are the millisecond counter, which passes the int sign
        // change after 24.8 days: every distance is taken modulo 2^32, from
        // the first stamp, so the buffer's sorted order may start with notes
        // that came later.
        const auto stampOf = [] (const juce::MidiMessageMetadata& event) { return (uint32_t) event.samplePosition; };
        const uint32_t reference = stampOf (*pendingUiNotes.cbegin());
        const auto offsetOf = [&] (const juce::MidiMessageMetadata& event) { return (int64_t) millisecondsBetween (reference, stampOf (event)); };

        int64_t earliest = 0, latest = 0;
        int numEvents = 0, firstIndex = 0;

        for (const auto event : pendingUiNotes)
        {
            const auto offset = offsetOf (event);

            if (offset < earliest)
            {
                earliest = offset;
                firstIndex = numEvents;
            }

            latest = juce::jmax (latest, offset);
            ++numEvents;
        }

        const double scale = (double) numSamples / (double) (latest - earliest + 1);

        const auto addInTimeOrder = [&] (bool fromFirst)
        {
            int index = 0;

            for (const auto event : pendingUiNotes)
            {
                if ((index++ >= firstIndex) == fromFirst)
                {
                    const int position = juce::roundToInt ((double) (offsetOf (event) - earliest) * scale);
                    midi.addEvent (event.data, event.numBytes, juce::jlimit (0, juce::jmax (0, numSamples - 1), position));
                }
            }
        };

        addInTimeOrder (true);
        addInTimeOrder (false);
    }

    pendingUiNotes.clear();
}

void LulloAudioProcessor::addPendingUiNote (const juce::MidiMessage& note, juce::uint32 now)
{
    const juce::ScopedLock lock (pendingUiNotesLock);
    pendingUiNotes.addEvent (note, (int) now);

    // The same modulo-2^32 distance as the spread over a block, so the purge
    // stays right near the counter's start and across its wrap.
    keptUiNotes.clear();
    for (const auto event : pendingUiNotes)
        if (millisecondsBetween ((uint32_t) event.samplePosition, now) <= (int32_t) pendingNoteLifetimeMs)
            keptUiNotes.addEvent (event.data, event.numBytes, event.samplePosition);

    pendingUiNotes.swapWith (keptUiNotes);
}

void LulloAudioProcessor::copyShortMessages (const juce::MidiBuffer& source, juce::MidiBuffer& destination)
{
    // Notes and controllers are all the voices and the editor use. A longer
    // message (system exclusive) would be copied onto the heap, by the queue
    // and again by the synthesiser, so an empty system-exclusive message
    // stands in its place: neither the voices nor the editor act on it, and
    // the synthesiser still divides the block where the message stood, so
    // the notes after it start on the same samples.
    static constexpr juce::uint8 emptySysEx[] = { 0xf0, 0xf7 };

    // The source is in time order, and so is what is copied: each event goes
    // to the end.
    for (const auto event : source)
    {
        if (event.numBytes <= maxPassedMessageBytes)
            TimeOrderedMidi::append (destination, event.data, event.numBytes, event.samplePosition);
        else
            TimeOrderedMidi::append (destination, emptySysEx, (int) sizeof (emptySysEx), event.samplePosition);
    }
}

void LulloAudioProcessor::readModWheel (const juce::MidiBuffer& midi)
{
    for (const auto event : midi)
        if (event.numBytes >= 3 && (event.data[0] & 0xf0) == 0xb0 && event.data[1] == 1)
            synth.modWheel = event.data[2] / 127.0;
}

void LulloAudioProcessor::handCharacterToVoices()
{
    const int character = getChoiceIndex (characterParameter);

    for (int i = 0; i < synth.getNumVoices(); ++i)
    {
        if (auto* voice = dynamic_cast<LulloVoice*> (synth.getVoice (i)))
        {
            voice->characterAmount = characterAmounts[character];
            voice->characterDetune = characterDetunes[character] * voiceSpread[(size_t) i];
            voice->reversePlayback = character == 0;
        }
    }
}

void LulloAudioProcessor::selectRoom()
{
    const int room = getChoiceIndex (roomParameter);

    if (room != currentRoom)
    {
        // The newly selected room starts from silence; the other one is
        // simply no longer processed, so its tail is cut.
        currentRoom = room;
        rooms[(size_t) room].reset();
        setLatencySamples (rooms[(size_t) room].getLatency());
    }

    roomGain.setGainLinear (getNormalisedValue (roomMixParameter) * roomMixFullGain);
}

void LulloAudioProcessor::setOutputRamps (int numSamples)
{
    volumeGain.setRampLength (juce::jmin (numSamples, outputRampSamples));
    volumeGain.setTarget ((getNormalisedValue (volumeParameter) * volumeRangeTop) * volumeUnitGain);
    spaceGain.setRampLength (juce::jmin (numSamples, outputRampSamples));
    spaceGain.setTarget (getNormalisedValue (spaceParameter) * spaceFullGain);
}

void LulloAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    buffer.clear();

    blockMidi.clear();
    copyShortMessages (midiMessages, blockMidi);
    guiMidiFifo.push (blockMidi);

    // An empty block leaves the comb's notes waiting and starts no ramp; an
    // unprepared processor has nothing to render with.
    if (numSamples > 0 && preparedBlockSize > 0)
    {
        mergePendingUiNotes (blockMidi, numSamples);

        readModWheel (blockMidi);
        handCharacterToVoices();
        selectRoom();
        setOutputRamps (numSamples);

        if (numSamples <= preparedBlockSize)
        {
            renderSection (buffer, blockMidi, 0, numSamples);
        }
        else
        {
            // More than a section (the host announced more than the rooms
            // are prepared for, or sent more than it announced): play it in
            // sections that fit what the rooms and the mixer were prepared
            // for.
            for (int start = 0; start < numSamples; start += preparedBlockSize)
            {
                const int length = juce::jmin (preparedBlockSize, numSamples - start);
                sectionMidi.clear();
                TimeOrderedMidi::appendRange (sectionMidi, blockMidi, start, length, 0);
                renderSection (buffer, sectionMidi, start, length);
            }
        }
    }

    midiMessages.clear();
}

void LulloAudioProcessor::renderSection (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                                         int startSample, int numSamples)
{
    synth.renderNextBlock (buffer, midi, startSample, numSamples);

    auto block = juce::dsp::AudioBlock<float> (buffer).getSubBlock ((size_t) startSample, (size_t) numSamples);
    juce::dsp::ProcessContextReplacing<float> context (block);

    // Balanced at one half, the mixer adds the room's output to the dry voices
    // at unity; roomGain alone sets the room's level.
    roomMixer.pushDrySamples (block);
    rooms[(size_t) currentRoom].process (context);
    roomGain.process (context);
    roomMixer.mixWetSamples (block);

    runReverb (buffer, startSample, numSamples);
    applyOutputGains (buffer, startSample, numSamples);
}

void LulloAudioProcessor::runReverb (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    // Sections never exceed maxSectionSize, which the buffers hold.
    jassert (numSamples <= reverbBufferSize);
    numSamples = juce::jmin (numSamples, reverbBufferSize);

    const int numChannels = juce::jmin (buffer.getNumChannels(), 2);
    float* channels[2] = { reverbBuffers[0].get(), reverbBuffers[1].get() };

    for (int k = 0; k < numChannels; ++k)
        std::copy_n (buffer.getReadPointer (k, startSample), numSamples, channels[k]);

    reverb.process (channels, numSamples, numChannels);
}

void LulloAudioProcessor::applyOutputGains (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    const int numChannels = buffer.getNumChannels();
    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int j = startSample; j < startSample + numSamples; ++j)
    {
        const float gain = volumeGain.getNextValue();
        const float send = spaceGain.getNextValue();
        const int wetIndex = j - startSample;

        for (int k = 0; k < numChannels; ++k)
        {
            const float wet = k < 2 ? reverbBuffers[k][wetIndex] : 0.0f;
            channels[k][j] = (send * wet + channels[k][j]) * gain;
        }
    }
}

double LulloAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool LulloAudioProcessor::acceptsMidi() const { return true; }
bool LulloAudioProcessor::producesMidi() const { return false; }
bool LulloAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* LulloAudioProcessor::createEditor()
{
    return editorFactory != nullptr ? editorFactory (*this) : nullptr;
}

bool LulloAudioProcessor::hasEditor() const { return editorFactory != nullptr; }

int LulloAudioProcessor::getNumPrograms() { return 1; }
int LulloAudioProcessor::getCurrentProgram() { return 0; }
void LulloAudioProcessor::setCurrentProgram (int) {}
const juce::String LulloAudioProcessor::getProgramName (int) { return {}; }
void LulloAudioProcessor::changeProgramName (int, const juce::String&) {}

void LulloAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::MemoryOutputStream stream (destData, true);
    stream.writeInt (stateVersion);

    for (auto* parameter : getParameters())
        stream.writeFloat (parameter->getValue());
}

void LulloAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto size = (data != nullptr && sizeInBytes > 0) ? (size_t) sizeInBytes : 0;
    juce::MemoryInputStream stream (data, size, false);

    // Any version word is accepted: every chunk this plug-in has written
    // carries the same five values.
    stream.readInt();

    for (auto* parameter : getParameters())
    {
        // A value past the end reads as 0.0. One that is not finite was
        // never saved by this plug-in: the parameter takes its default, as in
        // a fresh instance, not 0, which would silence Volume.
        const float stored = stream.readFloat();
        const float value = std::isfinite (stored) ? juce::jlimit (0.0f, 1.0f, stored) : parameter->getDefaultValue();
        parameter->setValueNotifyingHost (value);
    }
}

bool LulloAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}
