#include "core/LulloAudioProcessor.h"

#include <cmath>

LulloAudioProcessor::LulloAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    addParametersFromDescriptors();
    fillVoiceSpread();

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
