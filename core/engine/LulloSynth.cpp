#include "core/engine/LulloSynth.h"

#include "core/engine/LulloVoice.h"

LulloSynth::LulloSynth() = default;
LulloSynth::~LulloSynth() = default;

void LulloSynth::renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples)
{
    LulloVoice::renderInGroups (voices.begin(), voices.size(), outputAudio, startSample, numSamples);
}
