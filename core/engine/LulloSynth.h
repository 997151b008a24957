#pragma once

#include "core/kit/FadeRamp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** The plug-in's synthesiser: the framework's voice allocation, plus the
    mod-wheel position that every voice reads while it renders. */
class LulloSynth : public juce::Synthesiser
{
public:
    LulloSynth();
    ~LulloSynth() override;

    /** Adds a voice as the framework does, and makes room for it in the list
        that voice stealing sorts, so that a steal never allocates. */
    juce::SynthesiserVoice* addVoice (juce::SynthesiserVoice* newVoice);

    /** 0 to 1: the block's last controller-1 value / 127. Written and read
        on the audio thread only. */
    double modWheel = 0.0;

    /** The vibrato fade-in table every voice reads, filled by the first voice
        prepared at a new rate; read-only while the voices render. */
    FadeRamp vibratoFade;

protected:
    /** The framework's stealing rules: a voice already playing the note, then
        the oldest released voice, the oldest without a key down and the oldest
        of the rest, sparing the lowest and highest held notes until only they
        are left. The framework rebuilds its list of candidates on the heap for
        every steal; this one works in storage that addVoice reserved. */
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                              int midiNoteNumber) const override;

    /** The voices in order, four sounding ones at a time as one filter
        chain; the output is what rendering them one by one gives. */
    void renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples) override;
    using juce::Synthesiser::renderVoices;

private:
    // Every voice that could take the note, oldest first. Only touched under
    // the synthesiser's lock, which the framework holds while it looks for a
    // voice.
    mutable std::vector<juce::SynthesiserVoice*> stealCandidates;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LulloSynth)
};
