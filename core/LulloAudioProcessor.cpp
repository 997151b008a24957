#include "core/LulloAudioProcessor.h"

#include "core/LulloSound.h"
#include "core/SampleMap.h"

#include <BinaryData.h>

#include <cmath>

LulloAudioProcessor::LulloAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    addParametersFromDescriptors();
    fillVoiceSpread();
    loadSampleSounds();
    loadImpulseResponses();

    // Balanced at one half passes dry and wet each at unity gain; the room's
    // level is set by roomGain alone.
    roomMixer.setMixingRule (juce::dsp::DryWetMixingRule::balanced);
    roomMixer.setWetMixProportion (0.5f);
}

LulloAudioProcessor::~LulloAudioProcessor() = default;

void LulloAudioProcessor::addParametersFromDescriptors()
{
    for (const auto& row : parameterDescriptors)
        addParameter (row.createParameter ({}, {}).release());
}

void LulloAudioProcessor::fillVoiceSpread()
{
    for (int i = 0; i < numVoices; ++i)
        voiceSpread[(size_t) i] = std::sin ((float) ((double) ((float) i / 66.0f) * juce::MathConstants<double>::twoPi));
}

void LulloAudioProcessor::loadSampleSounds()
{
    juce::WavAudioFormat wavFormat;

    for (const auto& row : sampleMap)
    {
        int size = 0;
        const auto* bytes = BinaryData::getNamedResource (row.resourceName, size);

        // A resource that is missing or does not open as a WAV leaves its
        // notes silent rather than taking the plug-in down.
        if (bytes == nullptr || size <= 0)
            continue;

        std::unique_ptr<juce::AudioFormatReader> reader (
            wavFormat.createReaderFor (new juce::MemoryInputStream (bytes, (size_t) size, false), true));

        if (reader == nullptr)
            continue;

        juce::BigInteger notes;
        notes.setRange (row.lowestNote, row.highestNote - row.lowestNote + 1, true);

        // The release lasts as long as the whole sample, so a note-off never
        // cuts a tine short.
        const auto seconds = reader->sampleRate > 0.0 ? (double) reader->lengthInSamples / reader->sampleRate : 0.0;
        synth.addSound (new LulloSound (*reader, notes, row.rootNote, 0.0, seconds, seconds));
    }
}

void LulloAudioProcessor::loadImpulseResponses()
{
    for (size_t room = 0; room < rooms.size(); ++room)
    {
        int size = 0;
        const auto* bytes = BinaryData::getNamedResource (impulseResponseResourceName ((int) room).toRawUTF8(), size);

        if (bytes == nullptr || size <= 0)
            continue;

        rooms[room].loadImpulseResponse (bytes, (size_t) size,
                                         juce::dsp::Convolution::Stereo::yes,
                                         juce::dsp::Convolution::Trim::no,
                                         0,
                                         juce::dsp::Convolution::Normalise::yes);
    }
}

void LulloAudioProcessor::clearPendingUiNotes()
{
    const juce::ScopedLock lock (pendingUiNotesLock);
    pendingUiNotes.clear();
}

const juce::String LulloAudioProcessor::getName() const { return "Lullwick"; }

void LulloAudioProcessor::prepareToPlay (double, int)
{
    clearPendingUiNotes();
}

void LulloAudioProcessor::releaseResources()
{
    clearPendingUiNotes();
}

void LulloAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    midiMessages.clear();
}

double LulloAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool LulloAudioProcessor::acceptsMidi() const { return true; }
bool LulloAudioProcessor::producesMidi() const { return false; }
bool LulloAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* LulloAudioProcessor::createEditor() { return nullptr; }
bool LulloAudioProcessor::hasEditor() const { return false; }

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
        // A value past the end reads as 0.0; one that is not finite counts as
        // missing, since the framework's clamp lets NaN through.
        const float stored = stream.readFloat();
        const float value = std::isfinite (stored) ? juce::jlimit (0.0f, 1.0f, stored) : 0.0f;
        parameter->setValueNotifyingHost (value);
    }
}

bool LulloAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new LulloAudioProcessor();
}
