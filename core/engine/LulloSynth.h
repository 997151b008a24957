#pragma once

#include "core/kit/FadeRamp.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** The plug-in's synthesiser: the framework's voice allocation, plus the
    mod-wheel position that every voice reads while it renders. */
class LulloSynth : public juce::Synthesiser
{
public:
    LulloSynth();
    ~LulloSynth() override;

    /** 0 to 1: the block's last controller-1 value / 127. Written and read
        on the audio thread only. */
    double modWheel = 0.0;

    /** The vibrato fade-in table every voice reads, filled by the first voice
        prepared at a new rate; read-only while the voices render. */
    FadeRamp vibratoFade;

protected:
    /** The voices in order, four sounding ones at a time as one filter
        chain; the output is what rendering them one by one gives. */
    void renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples) override;
    using juce::Synthesiser::renderVoices;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LulloSynth)
};
